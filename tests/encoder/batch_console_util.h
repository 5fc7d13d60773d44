// A disk that fills (a file size limit) and a console in memory, for the
// tests of batched output.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace encoder_test {

// Every file may grow to `limit` bytes (RLIMIT_FSIZE): a write that crosses
// the limit is written in part, as on a disk that fills. Captured standard
// output lies in a file too, so it must stay below the limit.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit saved_;
  sighandler_t old_handler_;
};

// A console in memory (no file: the size limit does not reach it).
class MemoryConsole {
 public:
  MemoryConsole();
  ~MemoryConsole();
  MemoryConsole(const MemoryConsole&) = delete;
  MemoryConsole& operator=(const MemoryConsole&) = delete;
  std::FILE* file() const { return file_; }
  std::string text();

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace encoder_test
