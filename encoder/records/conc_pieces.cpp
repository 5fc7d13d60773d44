#include "encoder/records/conc_pieces.h"

#include "platform/dcheck.h"

namespace encoder {
namespace records {
namespace {

// A blank, or the no-break blank of code page 437 (0xFF): readers that trim
// white space trim both.
constexpr bool is_blank(char c) { return c == ' ' || static_cast<unsigned char>(c) == 0xFF; }

}  // namespace

size_t first_piece_length(const std::string& text, size_t max) {
  ORV_DCHECK(max >= 1 && text.size() > max);
  for (size_t cut = max; cut >= 1; --cut) {
    if (!is_blank(text[cut - 1]) && !is_blank(text[cut])) return cut;
  }
  return max;
}

void ConcLine::start(unsigned level, const char* tag) {
  ORV_DCHECK(!open_);
  open_ = true;
  first_ = true;
  level_ = level;
  tag_ = tag;
  waiting_.clear();
}

void ConcLine::append(const char* text, size_t length) {
  if (!open_) return;
  waiting_.append(text, length);
  // A piece can be cut only when the character after it is known.
  while (waiting_.size() > kPieceMax) {
    write_piece(first_piece_length(waiting_, kPieceMax));
  }
}

void ConcLine::finish() {
  if (!open_) return;
  // The rest is kPieceMax characters at most; an empty line still gives its
  // first line.
  if (first_ || !waiting_.empty()) write_piece(waiting_.size());
  open_ = false;
}

void ConcLine::write_piece(size_t length) {
  const std::string piece = waiting_.substr(0, length);
  waiting_.erase(0, length);
  if (first_) {
    enc_.write_line(level_, nullptr, tag_, piece.c_str());
    first_ = false;
  } else {
    enc_.write_line(conc_level_, nullptr, "CONC", piece.c_str());
  }
}

}  // namespace records
}  // namespace encoder
