// The interrupt key at a fixed moment of a gedexp run, so that the fuzzer
// also drives runs onto the interrupt path with lines pending: a console for
// the writer that swallows its texts and, as the Nth of them is written
// (phase texts, counters, disk messages), sets the interrupt flag as the
// user's key would. The writer sees the flag at its next line.
#pragma once

#include <cstdio>

namespace fuzz {

class InterruptKey {
 public:
  // `nth` 0: never.
  explicit InterruptKey(unsigned nth);
  // Closes the console and clears the interrupt flag.
  ~InterruptKey();
  InterruptKey(const InterruptKey&) = delete;
  InterruptKey& operator=(const InterruptKey&) = delete;

  std::FILE* console() const { return file_; }

 private:
  static ssize_t on_write(void* self, const char* text, size_t size);

  std::FILE* file_ = nullptr;
  unsigned texts_left_;
};

}  // namespace fuzz
