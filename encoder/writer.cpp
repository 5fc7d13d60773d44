// Formatting a GEDCOM line and converting its characters; the line's way to
// the volume is in writer_volumes.cpp.
#include "encoder/writer.h"

#include <cstring>
#include <utility>

#include "encoder/charset.h"
#include "encoder/stop.h"
#include "platform/console.h"

namespace encoder {
namespace {

constexpr uint16_t kPackedFormat = 1;
constexpr uint16_t kIndentedFormat = 2;

// A byte of a text that goes into the line as it is: everything below 0x7F
// but the line end bytes (dropped) and the terminating 0; with the IBM PC
// set also every byte from 0x80 on.
inline bool plain_byte(uint8_t c, uint16_t charset) {
  if (c < 0x7F) return c != 0 && c != 0x0D && c != 0x0A;
  return c >= 0x80 && charset == kIbmPc;
}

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
  // Formed by hand: every record and every link needs one.
  char text[16];
  char* end = text + sizeof text;
  char* p = end;
  *--p = '@';
  do {
    *--p = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  *--p = letter;
  *--p = '@';
  return std::string(p, static_cast<size_t>(end - p));
}

// Writes the bytes that stand for character c at `out`: "@@" for
// kEscapedAt, else those of the output character set (none, one or two).
char* GedcomWriter::convert_into(char* out, uint8_t c) const {
  if (c == static_cast<uint8_t>(kEscapedAt)) {
    *out++ = '@';
    *out++ = '@';
    return out;
  }
  uint8_t bytes[2];
  int count = 0;
  convert_char(charset_, c, bytes, &count);
  for (int i = 0; i < count; ++i) *out++ = static_cast<char>(bytes[i]);
  return out;
}

// The characters of a text at `out`, converted; REQUIRES room for two bytes
// per character.
char* GedcomWriter::put_text(char* out, const char* text) const {
  for (const char* p = text; *p != '\0'; ++p) {
    const uint8_t c = static_cast<uint8_t>(*p);
    if (plain_byte(c, charset_)) {
      *out++ = static_cast<char>(c);
    } else if (c != 0x0D && c != 0x0A) {
      // A line end inside a value would split the line and leave a line
      // without a level: such bytes are left out.
      out = convert_into(out, c);
    }
  }
  return out;
}

// The line is formed straight into the pending buffer: room for its longest
// form (every character two bytes) is made first.
void GedcomWriter::write_line(unsigned level, const char* xref, const char* tag,
                              const char* value) {
  // A line that a stop broke off half-built is no line.
  pending_.resize(whole_);
  const size_t indent = format_ == kIndentedFormat ? 2 * static_cast<size_t>(level) : 0;
  const size_t texts = (xref != nullptr ? std::strlen(xref) : 0) + std::strlen(tag) +
                       (value != nullptr ? std::strlen(value) : 0);
  const size_t start = pending_.size();
  pending_.resize(start + indent + 2 * texts + 8);
  char* const line = &pending_[start];
  char* out = line;
  for (size_t i = 0; i < indent; ++i) *out++ = ' ';
  out = convert_into(out, static_cast<uint8_t>('0' + level));
  if (format_ != kPackedFormat) *out++ = ' ';
  if (xref != nullptr) {
    out = put_text(out, xref);
    if (format_ != kPackedFormat) *out++ = ' ';
  }
  out = put_text(out, tag);
  // Also without a value and also packed: readers of this output expect it.
  *out++ = ' ';
  if (value != nullptr) out = put_text(out, value);
  *out++ = 0x0D;
  pending_.resize(start + static_cast<size_t>(out - line));
  put_byte(0x0A);
}

void GedcomWriter::put_char(uint8_t c) {
  char bytes[2];
  const char* end = convert_into(bytes, c);
  for (const char* p = bytes; p != end; ++p) put_byte(static_cast<uint8_t>(*p));
}

}  // namespace encoder
