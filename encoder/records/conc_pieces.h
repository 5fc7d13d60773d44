// A long text line as its first line and CONC lines, for the UTF-8 output.
//
// The default output continues a text line of more than 80 characters on
// CONT lines, which puts a line break into the text. CONC continues the same
// line, and today's readers join the pieces exactly as they stand; they may
// trim a blank at a piece's end or start, so a piece ends and the next one
// begins with a non-blank wherever the text allows it.
#pragma once

#include <cstddef>
#include <string>

#include "encoder/context.h"

namespace encoder {
namespace records {

// The most characters of a text line one GEDCOM line carries.
constexpr size_t kPieceMax = 80;

// The length of the first piece of `text` (code page 437 characters, more
// than `max`): the longest one of at most `max` characters that neither
// ends with a blank nor leaves the rest beginning with one; when there is
// none (a run of blanks, or blanks between single letters), `max`.
// REQUIRES: max >= 1, text.size() > max.
size_t first_piece_length(const std::string& text, size_t max);

// One text line written piece by piece as it is read: the first piece as
// the line `start` names, every further one as a CONC line at `conc_level`.
// The text may come in any number of parts; at most kPieceMax characters
// wait between them, so a line of any length costs no more memory.
class ConcLine {
 public:
  ConcLine(Encoder& enc, unsigned conc_level) : enc_(enc), conc_level_(conc_level) {}
  ConcLine(const ConcLine&) = delete;
  ConcLine& operator=(const ConcLine&) = delete;

  // Begins a line with `level` and `tag` (a static text). REQUIRES: no line
  // is open.
  void start(unsigned level, const char* tag);
  // Adds characters to the open line (none is open: nothing happens).
  void append(const char* text, size_t length);
  // Writes what waits and closes the line; an empty line is one line with
  // no value. Nothing happens when no line is open.
  void finish();

 private:
  void write_piece(size_t length);

  Encoder& enc_;
  const unsigned conc_level_;
  bool open_ = false;
  bool first_ = true;  // the next piece is the line that `start` named
  unsigned level_ = 0;
  const char* tag_ = nullptr;
  std::string waiting_;
};

}  // namespace records
}  // namespace encoder
