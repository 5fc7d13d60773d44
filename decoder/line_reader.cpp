// read_line: the head of one GEDCOM line (level, identifier, tag).
#include <cstring>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "decoder/reader.h"

namespace decoder {
namespace {

enum class State { BeforeLevel, Level, Identifier, Tag, Done };

constexpr size_t kXrefMax = 8;
constexpr size_t kTagMax = 7;
constexpr uint32_t kLevelMax = 65535;

bool is_printable(uint16_t c) { return c >= 0x21 && c <= 0x7E; }
bool is_digit(uint16_t c) { return c >= '0' && c <= '9'; }

}  // namespace

LineResult read_line(Decoder& d) {
  GedcomLine& line = d.line;
  ++line.line_number;
  State state = State::BeforeLevel;
  uint32_t level = 0;
  size_t xref_length = 0;
  size_t tag_length = 0;
  uint16_t c = read_char(d, CharMode::StartOfLine);
  for (;;) {
    if (state == State::BeforeLevel) {
      level = 0;
      xref_length = tag_length = 0;
      if (c == kEndOfInput) break;
    }
    if (c == kCarriageReturn || c == kEndOfInput) break;
    switch (state) {
      case State::BeforeLevel:
        if (is_digit(c)) {
          level = c - '0';
          state = State::Level;
        } else if (is_printable(c)) {
          report_message(d, 0, "203: Can't find level on line");
          state = State::Done;
        }
        break;
      case State::Level:
        // Blanks and other characters between the digits are skipped, so
        // "1 2 NAME" is level 12.
        if (is_digit(c)) {
          level = level * 10 + (c - '0');
          if (level > kLevelMax) {
            level = kLevelMax;
            state = State::Done;
          }
        } else if (c == '@') {
          state = State::Identifier;
        } else if (is_printable(c)) {
          line.tag[tag_length++] = static_cast<char>(c);
          state = State::Tag;
        }
        break;
      case State::Identifier:
        if (c == '@') {
          state = State::Tag;
        } else if (is_printable(c) && xref_length < kXrefMax) {
          line.xref[xref_length++] = static_cast<char>(c);
        }
        break;
      case State::Tag:
        if (is_printable(c)) {
          if (tag_length < kTagMax) line.tag[tag_length++] = static_cast<char>(c);
        } else if (tag_length > 0) {
          state = State::Done;  // the blank (or other character) is consumed
        }
        break;
      case State::Done:
        break;
    }
    if (state == State::Done) break;
    c = read_char(d, CharMode::InLine);
  }

  line.xref[xref_length] = '\0';
  line.tag[tag_length] = '\0';
  if (std::strncmp(line.tag, "FAMI", 4) == 0) line.tag[3] = '\0';
  line.level = static_cast<uint16_t>(level);
  LineResult result;
  if (c == kEndOfInput) {
    result = LineResult::EndOfInput;
  } else if (level > static_cast<uint32_t>(line.last_level) + 1) {
    report_message(d, 0, "202: Level increase > 1 (ignored). Tag:", line.tag);
    skip_rest_of_line(d);
    result = LineResult::Skipped;
  } else {
    line.last_level = line.level;
    result = c == kBlank ? LineResult::HasValue : LineResult::NoValue;
  }
  if (std::strcmp(line.tag, "TRLR") == 0) result = LineResult::EndOfInput;
  return result;
}

}  // namespace decoder
