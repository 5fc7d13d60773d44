// The context checks and value readers shared by the handlers (and by passes
// 1 and 2, which use the same checks on their own LevelStack entries).
#include "decoder/tags/checks.h"

#include <cstdio>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"

namespace decoder {
namespace {

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

}  // namespace

bool not_level_zero(Decoder& d) {
  if (d.line.level != 0) return true;
  report(d, msg::kAtLevelZero, d.line.tag);
  return false;
}

bool parent_is(Decoder& d, ContextKind kind) {
  if (!not_level_zero(d)) return false;
  if (parent_entry(d).kind == kind) return true;
  report(d, msg::kWrongParent, d.line.tag);
  return false;
}

void expect_no_value(Decoder& d) {
  bool printable = false;
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    // A doubled '@' (127) and converted characters from 128 up are not
    // counted: only plain printable ASCII makes a value.
    if (c >= 33 && c <= 126) printable = true;
  }
  if (printable) report(d, msg::kValueNotAllowed, d.line.tag);
}

std::string read_pointer(Decoder& d, bool* named) {
  uint16_t c = read_char(d, CharMode::InLine);
  bool word = false;
  while (c != '@' && !is_line_end(c)) {
    if (c != kBlank && c != '/') word = true;
    c = read_char(d, CharMode::InLine);
  }
  if (named != nullptr) *named = word;
  std::string id;
  if (c != '@') return id;
  // The closing '@' is consumed with the identifier, so the driver finds
  // nothing left of a well-formed pointer.
  for (c = read_char(d, CharMode::InLine); c != '@' && !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    if (id.size() < kIdentifierMax) id.push_back(static_cast<char>(c));
  }
  return id;
}

void echo_value(Decoder& d, const char* label) {
  std::FILE* out = d.console.out;
  std::fputs(label, out);
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    put_input_char(out, c == kLiteralAt ? '@' : c);
  }
  std::fputc('\n', out);
}

bool value_is_pointer(Decoder& d) { return read_char(d, CharMode::Peek) == '@'; }

}  // namespace decoder
