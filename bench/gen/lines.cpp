/*
 * Lines collect in a memory buffer that goes to the stream in large blocks once it reaches the
 * flush limit. A short write marks the writer as failed for good, so the last flush() also reports
 * earlier failures.
 */
#include "bench/gen/lines.h"

namespace bench_gen {

void LineWriter::record(int level, const char* id_letter, unsigned id, const char* tag,
                        const std::string& value) {
  buf_ += std::to_string(level);
  buf_ += ' ';
  if (id_letter) {
    buf_ += pointer(id_letter, id);
    buf_ += ' ';
  }
  buf_ += tag;
  if (!value.empty()) {
    buf_ += ' ';
    buf_ += value;
  }
  buf_ += "\r\n";
  if (buf_.size() >= kFlushAt) flush();
}

std::string LineWriter::pointer(const char* letter, unsigned id) {
  return std::string("@") + letter + std::to_string(id) + "@";
}

bool LineWriter::flush() {
  if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), out_) != buf_.size()) ok_ = false;
  buf_.clear();
  return ok_;
}

}  // namespace bench_gen
