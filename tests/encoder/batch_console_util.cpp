#include "batch_console_util.h"

#include <stdio.h>
#include <stdlib.h>

namespace encoder_test {

FileSizeLimit::FileSizeLimit(rlim_t limit) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  old_handler_ = signal(SIGXFSZ, SIG_IGN);
  struct rlimit lower = saved_;
  lower.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &lower);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  signal(SIGXFSZ, old_handler_);
}

MemoryConsole::MemoryConsole() : file_(open_memstream(&data_, &size_)) {}

MemoryConsole::~MemoryConsole() {
  std::fclose(file_);
  free(data_);
}

std::string MemoryConsole::text() {
  std::fflush(file_);
  return std::string(data_, size_);
}

}  // namespace encoder_test
