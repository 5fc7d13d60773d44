// A buffered writer of GEDCOM lines: "<level> [@id@ ]<tag>[ <value>]" CR LF.
#ifndef BENCH_GEN_LINES_H_
#define BENCH_GEN_LINES_H_

#include <cstdio>
#include <string>

namespace bench_gen {

class LineWriter {
 public:
  explicit LineWriter(std::FILE* out) : out_(out) { buf_.reserve(kFlushAt + 256); }
  ~LineWriter() { flush(); }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void line(int level, const char* tag, const std::string& value = std::string()) {
    record(level, nullptr, 0, tag, value);
  }
  // A line with a cross-reference identifier: letter and number, "@I12@".
  void record(int level, const char* id_letter, unsigned id, const char* tag,
              const std::string& value = std::string());
  // A pointer value "@F3@".
  static std::string pointer(const char* letter, unsigned id);

  bool flush();
  bool ok() const { return ok_; }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  std::FILE* out_;
  std::string buf_;
  bool ok_ = true;
};

}  // namespace bench_gen

#endif  // BENCH_GEN_LINES_H_
