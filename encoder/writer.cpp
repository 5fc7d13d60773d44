#include "encoder/writer.h"

#include <utility>

#include "encoder/charset.h"
#include "encoder/stop.h"
#include "platform/console.h"

namespace encoder {
namespace {

constexpr uint16_t kPackedFormat = 1;
constexpr uint16_t kIndentedFormat = 2;
// Volume extensions are four characters: ".GED", ".G00" ...
constexpr size_t kExtensionLength = 4;
// The phase texts and counters end in column 34; after a disk message these
// blanks give the next counter (which backs up five columns) its place.
constexpr int kCounterColumn = 34;
// The longest lines (footnote lines of two-byte ANSEL characters) stay
// below this, so a line normally needs no reallocation.
constexpr size_t kLineReserve = 512;

}  // namespace

WriterConsole::WriterConsole() : read_key(platform::read_key) {}

char* escape_at(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == '@') *p = kEscapedAt;
  }
  return text;
}

std::string& escape_at(std::string& text) {
  for (char& c : text) {
    if (c == '@') c = kEscapedAt;
  }
  return text;
}

std::string xref_id(char letter, unsigned number) {
  return "@" + std::string(1, letter) + std::to_string(number) + "@";
}

bool GedcomWriter::open(const std::string& output_name) {
  name_ = output_name;
  extension_at_ = name_.size() >= kExtensionLength ? name_.size() - kExtensionLength : 0;
  volume_length_ = 0;
  line_.clear();
  line_.reserve(kLineReserve);
  return file_.open(name_, platform::OpenMode::Write);
}

void GedcomWriter::put_text(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    uint8_t c = static_cast<uint8_t>(*p);
    // A line end inside a value would split the line and leave a line
    // without a level: such bytes are left out.
    if (c == 0x0D || c == 0x0A) continue;
    put_char(c);
  }
}

void GedcomWriter::write_line(unsigned level, const char* xref, const char* tag,
                              const char* value) {
  if (format_ == kIndentedFormat) {
    for (unsigned i = 0; i < level; ++i) {
      put_char(' ');
      put_char(' ');
    }
  }
  put_char(static_cast<uint8_t>('0' + level));
  if (format_ != kPackedFormat) put_char(' ');
  if (xref != nullptr) {
    put_text(xref);
    if (format_ != kPackedFormat) put_char(' ');
  }
  put_text(tag);
  // Also without a value and also packed: readers of this output expect it.
  put_char(' ');
  if (value != nullptr) put_text(value);
  put_char(0x0D);
  put_char(0x0A);
}

void GedcomWriter::put_char(uint8_t c) {
  if (c == static_cast<uint8_t>(kEscapedAt)) {
    put_char('@');
    put_char('@');
    return;
  }
  uint8_t bytes[2];
  int count = 0;
  convert_char(charset_, c, bytes, &count);
  for (int i = 0; i < count; ++i) put_byte(bytes[i]);
}

void GedcomWriter::put_byte(uint8_t b) {
  line_.push_back(static_cast<char>(b));
  if (b != 0x0A) return;
  write_out();
  line_.clear();
}

// One write per line: a full disk then costs only this line, which is cut
// off again and goes whole to the next volume.
void GedcomWriter::write_out() {
  check_interrupt();
  if (file_.write(line_.data(), line_.size()) == platform::IoStatus::Ok) {
    volume_length_ += line_.size();
    return;
  }
  change_volume();
}

void GedcomWriter::change_volume() {
  std::string old_extension = name_.substr(extension_at_);
  char new_extension[16];
  std::snprintf(new_extension, sizeof new_extension, ".G%2.2u", volume_counter_);
  ++volume_counter_;
  name_.replace(extension_at_, std::string::npos, new_extension);

  // The full volume ends with the last complete line before this one. A
  // failure here cannot be mended; the next volume holds the line anyway.
  if (file_.seek(volume_length_)) (void)file_.truncate(volume_length_);
  file_.close();

  std::fprintf(console_.out, "\n`%s' Disk is full. Insert `%s' disk and press any key.\n",
               old_extension.c_str(), new_extension);
  std::fflush(console_.out);
  wait_for_key(console_.read_key);

  for (;;) {
    platform::File next;
    if (next.open(name_, platform::OpenMode::Write) &&
        next.write(line_.data(), line_.size()) == platform::IoStatus::Ok) {
      file_ = std::move(next);
      break;
    }
    next.close();
    std::fprintf(console_.out, "Can't open or write to %s. Replace disk and press any key.\n",
                 name_.c_str());
    std::fflush(console_.out);
    wait_for_key(console_.read_key);
  }
  volume_length_ = line_.size();
  std::fprintf(console_.out, "%*s", kCounterColumn, "");
  std::fflush(console_.out);
}

}  // namespace encoder
