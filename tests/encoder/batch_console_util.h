// A disk that fills (a file size limit) and a console in memory, for the
// tests of batched output.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "encoder/writer.h"
#include "encoder_util.h"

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

// A writer on its own directory, batched or not. Its console is a memory
// console unless another file is given (standard output, where the stops
// print too); keys come from `on_key` (by default a key, nothing else done).
struct BatchOutput {
  explicit BatchOutput(bool batched, std::FILE* console_file = nullptr);
  // The volumes in order, .GED first.
  std::vector<std::string> volumes() const;

  TempDir dir;
  MemoryConsole console;
  encoder::GedcomWriter writer;
  int keys = 0;
  std::function<int()> on_key;
};

// The batched run wrote the volumes (at least three: the disk filled more
// than once), the console text and the key presses of the single-line run.
void expect_batched_like_single(BatchOutput& single, BatchOutput& batched,
                                const std::string& where);

}  // namespace encoder_test
