// Formatting a GEDCOM line and converting its characters; the line's way to
// the volume is in writer_volumes.cpp.
#include "encoder/writer.h"

#include <cstring>
#include <string>
#include <utility>

#include "encoder/charset.h"
#include "encoder/decimal.h"
#include "encoder/stop.h"
#include "platform/console.h"

namespace encoder {
namespace {

constexpr uint16_t kPackedFormat = 1;
constexpr uint16_t kIndentedFormat = 2;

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
  char text[16] = {'@', letter};
  char* end = append_decimal(text + 2, number);
  *end++ = '@';
  return std::string(text, static_cast<size_t>(end - text));
}

// Writes the bytes that stand for character c at `out`: "@@" for
// kEscapedAt, else those of the output character set (none, one or two).
char* GedcomWriter::convert_into(char* out, uint8_t c) const {
  if (c == static_cast<uint8_t>(kEscapedAt)) {
    *out++ = '@';
    *out++ = '@';
    return out;
  }
  uint8_t bytes[kMaxCharBytes];
  int count = 0;
  convert_char(charset_, c, bytes, &count);
  for (int i = 0; i < count; ++i) *out++ = static_cast<char>(bytes[i]);
  return out;
}

void GedcomWriter::build_text_bytes() {
  for (unsigned c = 0; c < 256; ++c) {
    TextBytes& t = text_bytes_[c];
    for (char& b : t.bytes) b = 0;
    // A line end inside a value would split the line and leave a line
    // without a level: such bytes are left out.
    if (c == 0x0D || c == 0x0A) {
      t.count = 0;
      continue;
    }
    const char* end = convert_into(t.bytes, static_cast<uint8_t>(c));
    t.count = static_cast<uint8_t>(end - t.bytes);
  }
}

// The characters of a text at `out`, converted, no further than `limit`;
// null when the text does not fit.
char* GedcomWriter::put_text(char* out, const char* limit, const char* text) const {
  for (const char* p = text; *p != '\0'; ++p) {
    if (limit - out < kMaxCharBytes) return nullptr;
    const uint8_t c = static_cast<uint8_t>(*p);
    // Printable ASCII is itself in every character set.
    if (c >= 0x20 && c < 0x7F) {
      *out++ = static_cast<char>(c);
      continue;
    }
    // All bytes are stored; the count says how many belong to the line.
    const TextBytes& t = text_bytes_[c];
    for (int i = 0; i < kMaxCharBytes; ++i) out[i] = t.bytes[i];
    out += t.count;
  }
  return out;
}

// The line up to its CR at `out`, no further than `limit`; null when it
// does not fit.
char* GedcomWriter::format_line(char* out, const char* limit, unsigned level, const char* xref,
                                const char* tag, const char* value) const {
  const size_t indent = format_ == kIndentedFormat ? 2 * static_cast<size_t>(level) : 0;
  // Room for the bytes around the texts: the indent, the level (two bytes
  // at most) and the blanks and the CR (four at most).
  if (static_cast<size_t>(limit - out) < indent + 6) return nullptr;
  // The texts leave room for the three bytes that may follow them.
  const char* const text_limit = limit - 3;
  for (size_t i = 0; i < indent; ++i) *out++ = ' ';
  out = convert_into(out, static_cast<uint8_t>('0' + level));
  if (format_ != kPackedFormat) *out++ = ' ';
  if (xref != nullptr) {
    out = put_text(out, text_limit, xref);
    if (out == nullptr) return nullptr;
    if (format_ != kPackedFormat) *out++ = ' ';
  }
  out = put_text(out, text_limit, tag);
  if (out == nullptr) return nullptr;
  // Also without a value and also packed: readers of the old dialect expect
  // it. GEDCOM 5.5.1 (the UTF-8 output) puts a blank only before a value.
  const bool has_value = value != nullptr && *value != '\0';
  if (has_value || charset_ != kUtf8) *out++ = ' ';
  if (value != nullptr) {
    out = put_text(out, text_limit, value);
    if (out == nullptr) return nullptr;
  }
  *out++ = 0x0D;
  return out;
}

// The line is formed straight into the batch, in room for almost every
// line; a longer one is formed again in room for its longest form.
void GedcomWriter::write_line(unsigned level, const char* xref, const char* tag,
                              const char* value) {
  // A line that a stop broke off half-built is no line.
  pending_.shrink_to(whole_);
  constexpr size_t kUsualRoom = 512;
  char* room = pending_.room(kUsualRoom);
  const char* end = format_line(room, room + kUsualRoom, level, xref, tag, value);
  if (end == nullptr) {
    const size_t longest = longest_form(level, xref, tag, value);
    room = pending_.room(longest);
    end = format_line(room, room + longest, level, xref, tag, value);
  }
  pending_.set_end(end);
  put_byte(0x0A);
}

size_t GedcomWriter::longest_form(unsigned level, const char* xref, const char* tag,
                                  const char* value) const {
  const size_t indent = format_ == kIndentedFormat ? 2 * static_cast<size_t>(level) : 0;
  const size_t texts = (xref != nullptr ? std::strlen(xref) : 0) + std::strlen(tag) +
                       (value != nullptr ? std::strlen(value) : 0);
  return indent + kMaxCharBytes * texts + 8;
}

// Formed as write_line forms it, so that the two cannot disagree.
size_t GedcomWriter::line_size(unsigned level, const char* xref, const char* tag,
                               const char* value) const {
  std::string room(longest_form(level, xref, tag, value), '\0');
  const char* end = format_line(&room[0], &room[0] + room.size(), level, xref, tag, value);
  // The line feed that put_byte adds after the CR.
  return static_cast<size_t>(end - room.data()) + 1;
}

}  // namespace encoder
