// The console texts printed while lines wait in a batch: each is queued at
// its place among the pending lines and printed when those lines go out.
#include <cstdio>

#include "encoder/writer.h"

namespace encoder {
namespace {

// Texts of records that write no lines (a long run of unused records) must
// not pile up: a queue this long sends the batch out.
constexpr size_t kQueueBytes = 16 * 1024;

}  // namespace

void GedcomWriter::print(const char* text, size_t length) {
  // Nothing pending: no line can come before the text. While the batch is
  // going out (a stop at its key wait) the console is already where the
  // text belongs.
  if (whole_ == 0 || flushing_) {
    std::fwrite(text, 1, length, console_.out);
    return;
  }
  queued_.append(text, length);
  if (!marks_.empty() && marks_.back().at == whole_) {
    marks_.back().end = queued_.size();
  } else {
    marks_.push_back(QueueMark{whole_, queued_.size()});
  }
  if (queued_.size() >= kQueueBytes) flush();
}

// Prints the queued texts that were printed when no more than the first
// `at` bytes of the batch were whole lines, in one piece.
void GedcomWriter::print_queued_through(size_t at) {
  const size_t first = marks_printed_;
  while (marks_printed_ < marks_.size() && marks_[marks_printed_].at <= at) ++marks_printed_;
  if (marks_printed_ == first) return;
  const size_t begin = first == 0 ? 0 : marks_[first - 1].end;
  const size_t end = marks_[marks_printed_ - 1].end;
  std::fwrite(queued_.data() + begin, 1, end - begin, console_.out);
}

void GedcomWriter::clear_queue() {
  queued_.clear();
  marks_.clear();
  marks_printed_ = 0;
}

}  // namespace encoder
