// read_line: the head of one GEDCOM line (level, identifier, tag).
#include <cstring>

#include "decoder/byte_reader.h"
#include "decoder/charset.h"
#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/tag_table.h"

namespace decoder {
namespace {

enum class State { BeforeLevel, Level, Identifier, Tag };

// What the head of a line gave so far; the characters are in the GedcomLine.
struct Head {
  uint32_t level = 0;
  size_t xref_length = 0;
  size_t tag_length = 0;
};

constexpr size_t kTagMax = sizeof(GedcomLine::tag) - 1;
constexpr uint32_t kLevelMax = 65535;

// Keeps tag character c in the tag the passes match and in the full tag.
// The tag is there while the line is read: at the end of the input a TRLR
// line ends the volumes (input_volumes.cpp).
void add_tag_char(Head& head, GedcomLine& line, uint16_t c) {
  if (head.tag_length >= kFullTagMax) return;
  if (head.tag_length < kTagMax) line.tag[head.tag_length] = static_cast<char>(c);
  line.full_tag[head.tag_length++] = static_cast<char>(c);
}

bool is_printable(uint16_t c) { return c >= 0x21 && c <= 0x7E; }
bool is_digit(uint16_t c) { return c >= '0' && c <= '9'; }

// The head's usual shape straight from the buffer: level digits and blanks,
// an optional @identifier@, a tag and the blank after it. The characters are
// `first` (the look-ahead) and then p[0], p[1] ... A character is taken only
// where read_char would deliver it as it stands and take its successor
// through next_byte's fast path: the successor lies within the n bytes and
// is 0x20 or above, and an '@' is not followed by '@' or '#'. The scan stops
// before the first character it does not take and tells the machine's state
// there; the identifier and tag characters go into the GedcomLine.
struct FastHead {
  size_t taken = 0;  // characters taken, and so bytes of p taken
  State state = State::BeforeLevel;
  bool done = false;  // the blank that ends the tag was taken
};

FastHead scan_fast(uint16_t first, const unsigned char* p, size_t n, Head& head, GedcomLine& line) {
  uint16_t c = first;
  size_t i = 0;  // the index of c: its successor is p[i]
  const auto takeable = [&] {
    return i < n && p[i] >= kBlank && (c != '@' || (p[i] != '@' && p[i] != '#'));
  };
  const auto take = [&] { c = p[i++]; };
  if (!is_digit(c) || !takeable()) return FastHead();
  head.level = c - '0';
  take();
  // Level: digits, and blanks between them.
  for (;; take()) {
    if (!takeable()) return {i, State::Level};
    if (is_digit(c)) {
      const uint32_t level = head.level * 10 + (c - '0');
      if (level > kLevelMax) return {i, State::Level};
      head.level = level;
    } else if (c != kBlank) {
      break;
    }
  }
  if (c == '@') {
    take();
    for (;; take()) {
      if (!takeable()) return {i, State::Identifier};
      if (c == '@') break;
      if (!is_printable(c)) {
        if (c != kBlank) return {i, State::Identifier};
      } else if (head.xref_length < kIdentifierMax) {
        line.xref[head.xref_length++] = static_cast<char>(c);
      }
    }
    take();
    // Blanks before the tag are skipped.
    for (;; take()) {
      if (!takeable()) return {i, State::Tag};
      if (c != kBlank) break;
    }
  } else if (!is_printable(c)) {
    return {i, State::Level};
  }
  for (;; take()) {
    if (!takeable()) return {i, State::Tag};
    if (!is_printable(c)) break;
    add_tag_char(head, line, c);
  }
  if (c != kBlank || head.tag_length == 0) return {i, State::Tag};
  take();
  return {i, State::Tag, true};
}

// Moves the reader past the characters the fast scan took: each of their
// successors was taken as next_byte takes a byte, and the last one is the
// look-ahead. A line end before the first is passed as read_char passes it
// at the start of a line.
void commit_fast(Decoder& d, size_t taken) {
  if (taken == 0) return;
  InputState& in = d.input;
  d.chars.current = kNoChar;
  d.chars.lookahead = in.file.buffered_bytes()[taken - 1];
  in.file.advance(taken);
  in.poll_countdown = static_cast<uint16_t>(in.poll_countdown - taken);
  in.after_cr = false;
}

// Reads the characters of a line's head through the states BeforeLevel,
// Level, Identifier and Tag, storing the identifier and the tag into the
// GedcomLine unterminated; gives the character that ended the head. The
// fast scan takes what it can, the machine the rest.
uint16_t scan_head(Decoder& d, Head& head) {
  GedcomLine& line = d.line;
  FastHead fast;
  const CharState& cs = d.chars;
  InputState& in = d.input;
  if ((cs.current == kNoChar || cs.current == kCarriageReturn) && in.fast_paths) {
    size_t n = in.file.buffered_count();
    if (n > in.poll_countdown) n = in.poll_countdown;
    fast = scan_fast(cs.lookahead, in.file.buffered_bytes(), n, head, line);
    commit_fast(d, fast.taken);
    if (fast.done) return kBlank;
    // A line without a value: the scan stops before the tag's last
    // character, which the line end follows.
    const uint16_t last = cs.lookahead;
    if (fast.state == State::Tag && fast.taken > 0 && is_printable(last) && pass_line_end(d)) {
      add_tag_char(head, line, last);
      return kCarriageReturn;
    }
  }
  // The machine goes on from where the fast scan stopped.
  State state = fast.state;
  uint16_t c = fast.taken == 0 ? read_char_line_start(d) : read_char_in_line(d);
  for (;;) {
    if (state == State::BeforeLevel) {
      head = Head();
      if (c == kEndOfInput) return c;
    }
    if (c == kCarriageReturn || c == kEndOfInput) return c;
    switch (state) {
      case State::BeforeLevel:
        if (is_digit(c)) {
          head.level = c - '0';
          state = State::Level;
        } else if (is_printable(c)) {
          report(d, msg::kNoLevel);
          return c;
        }
        break;
      case State::Level:
        // Blanks and other characters between the digits are skipped, so
        // "1 2 NAME" is level 12.
        if (is_digit(c)) {
          head.level = head.level * 10 + (c - '0');
          if (head.level > kLevelMax) {
            head.level = kLevelMax;
            return c;
          }
        } else if (c == '@') {
          state = State::Identifier;
        } else if (is_printable(c)) {
          add_tag_char(head, line, c);
          state = State::Tag;
        }
        break;
      case State::Identifier:
        if (c == '@') {
          state = State::Tag;
        } else if (is_printable(c) && head.xref_length < kIdentifierMax) {
          line.xref[head.xref_length++] = static_cast<char>(c);
        }
        break;
      case State::Tag:
        if (is_printable(c)) {
          add_tag_char(head, line, c);
        } else if (head.tag_length > 0) {
          return c;  // the blank (or other character) is consumed
        }
        break;
    }
    c = read_char_in_line(d);
  }
}

}  // namespace

LineResult read_line(Decoder& d) {
  GedcomLine& line = d.line;
  // The characters the line before could not convert, after all that its
  // handling printed, with its number.
  report_line_chars(d);
  ++line.line_number;
  // No tag until this line's is read: a sequence in the line's head must not
  // be taken as part of the previous line's value (a DATE's calendar).
  std::memset(line.tag, 0, sizeof line.tag);
  Head head;
  const uint16_t c = scan_head(d, head);
  line.xref[head.xref_length] = '\0';
  line.full_tag[head.tag_length] = '\0';
  line.tag[head.tag_length < kTagMax ? head.tag_length : kTagMax] = '\0';
  line.match = match_line_tag(line.tag);
  line.level = static_cast<uint16_t>(head.level);
  LineResult result;
  if (c == kEndOfInput) {
    result = LineResult::EndOfInput;
  } else if (head.level > static_cast<uint32_t>(line.last_level) + 1) {
    report(d, msg::kLevelIncrease, line.tag);
    skip_rest_of_line(d);
    result = LineResult::Skipped;
  } else {
    line.last_level = line.level;
    result = c == kBlank ? LineResult::HasValue : LineResult::NoValue;
  }
  if (line.match.line_role() == LineRole::Trailer) result = LineResult::EndOfInput;
  if (result == LineResult::EndOfInput) report_line_chars(d);  // no line follows
  return result;
}

}  // namespace decoder
