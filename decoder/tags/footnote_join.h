// A footnote text continued on CONC lines: the value of a SOUR line (or of a
// TEXT line under a source) and the CONC lines after it become the
// footnote's words as if they had stood on one line, a word split between
// two lines included.
//
// Pass 1 lists the lines that a CONC continues (Decoder::conc_continued).
// When the line of a footnote text is one of them, its value is kept here
// instead of being read into words; each CONC line adds its value, and the
// last one turns the whole into words. Messages about that text (358, 360,
// 361, 010) therefore carry the number of the last CONC line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace decoder {

struct Decoder;

// The characters of a joined value as read_char(InLine) gave them, each
// with what read_char(Peek) saw before it, so that the footnote words read
// from it exactly as from the reader. A footnote takes at most 16 words of
// at most 16 characters, each after one skipped blank and before its end:
// characters beyond those can only be unread leftovers, and for them only
// whether one is printable is kept.
class JoinedValue {
 public:
  void clear();
  // Appends the rest of the current line.
  void read_rest_of_line(Decoder& d);
  // As read_char(Peek) and read_char(InLine) on the joined value: CR at its end.
  uint16_t peek() const;
  uint16_t next();
  // True when a character above the blank is left unread.
  bool printable_left() const;

 private:
  static constexpr size_t kKept = 16 * (1 + 16 + 1);
  struct Char {
    uint16_t c;
    bool peeked_blank;
  };
  Char chars_[kKept];
  size_t size_ = 0;
  size_t next_ = 0;
  bool printable_beyond_ = false;
};

struct FootnoteJoin {
  bool active = false;
  bool append = false;  // TEXT under a source: after the footnote's words
  uint16_t footnote = 0;
  char tag[8] = {};  // the line the text began on, for 010
  JoinedValue value;
};

// The SOUR and TEXT handlers: the rest of the current value becomes
// `footnote`'s text (add_footnote_text, or append_footnote_text when
// `append`), now, or once the CONC lines after it are read.
void take_footnote_text(Decoder& d, uint16_t footnote, bool append);

// The CONC handler: true when the line continued a footnote text (its value
// is taken); false when no footnote text is going on.
bool join_footnote_conc(Decoder& d);

// Turns a footnote text still being joined into words; nothing when none is.
// Pass 3 calls it before a line that is not a CONC and at its end.
void finish_footnote_text(Decoder& d);

}  // namespace decoder
