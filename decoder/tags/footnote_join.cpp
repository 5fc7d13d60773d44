// Footnote texts continued on CONC lines.
#include "decoder/tags/footnote_join.h"

#include <cstring>

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/footnote.h"

namespace decoder {

void JoinedValue::clear() {
  size_ = 0;
  next_ = 0;
  printable_beyond_ = false;
}

void JoinedValue::read_rest_of_line(Decoder& d) {
  for (;;) {
    // Peek only looks: it does what the InLine call after it would do first.
    const bool peeked_blank = read_char(d, CharMode::Peek) == kBlank;
    const uint16_t c = read_char(d, CharMode::InLine);
    if (c == kCarriageReturn || c == kEndOfInput) return;
    // Past 288 kept characters `size_` stops growing, so the array cannot overflow; the line is
    // still read to its end.
    if (size_ < kKept) {
      chars_[size_++] = Char{c, peeked_blank};
    } else if (c > kBlank) {
      printable_beyond_ = true;
    }
  }
}

uint16_t JoinedValue::peek() const {
  if (next_ == size_) return kCarriageReturn;
  return chars_[next_].peeked_blank ? kBlank : chars_[next_].c;
}

uint16_t JoinedValue::next() {
  // The position stays put at the end, so further calls give CR again. `fill_words` relies on
  // this: it goes on reading empty words until all sixteen are filled.
  if (next_ == size_) return kCarriageReturn;
  return chars_[next_++].c;
}

bool JoinedValue::printable_left() const {
  if (printable_beyond_) return true;
  for (size_t i = next_; i < size_; ++i) {
    if (chars_[i].c > kBlank) return true;
  }
  return false;
}

void take_footnote_text(Decoder& d, uint16_t footnote, bool append) {
  if (!d.conc_continued.contains(d.line.line_number)) {
    if (append) {
      append_footnote_text(d, footnote);
    } else {
      add_footnote_text(d, footnote);
    }
    return;
  }
  // A join still open must become words first, since the single `footnote_join` is overwritten
  // below.
  finish_footnote_text(d);
  FootnoteJoin& join = d.footnote_join;
  join.active = true;
  join.append = append;
  join.footnote = footnote;
  // The tag is copied because `d.line` will describe a CONC line by the time leftovers are
  // reported.
  std::memcpy(join.tag, d.line.tag, sizeof join.tag);
  join.value.clear();
  join.value.read_rest_of_line(d);
}

bool join_footnote_conc(Decoder& d) {
  FootnoteJoin& join = d.footnote_join;
  if (!join.active) return false;
  join.value.read_rest_of_line(d);
  if (!d.conc_continued.contains(d.line.line_number)) finish_footnote_text(d);
  return true;
}

void finish_footnote_text(Decoder& d) {
  FootnoteJoin& join = d.footnote_join;
  if (!join.active) return;
  join.active = false;
  if (join.append) {
    append_footnote_text(d, join.footnote, &join.value);
  } else {
    // Reading the words advances the value's position, so the check for leftovers has to come
    // after it.
    add_footnote_text(d, join.footnote, &join.value);
  }
  // What the words left of the joined value, as the driver reports it on a line.
  if (join.value.printable_left()) {
    report(d, msg::kExtraCharacters, join.tag);
  }
}

}  // namespace decoder
