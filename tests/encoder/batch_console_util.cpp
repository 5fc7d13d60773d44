/*
 * Imitates a filling disk by lowering the process's file size limit, and records what a writer
 * prints, which keys it asks for and which volumes it leaves. The limit covers the whole process
 * until the guard is destroyed.
 */
#include "batch_console_util.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

namespace encoder_test {

FileSizeLimit::FileSizeLimit(rlim_t limit) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  // Without this, a write at the limit would raise SIGXFSZ, which by default ends the process,
  // instead of failing.
  old_handler_ = signal(SIGXFSZ, SIG_IGN);
  struct rlimit lower = saved_;
  // Only the soft limit drops, so the destructor may raise it again without privileges.
  lower.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &lower);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  signal(SIGXFSZ, old_handler_);
}

MemoryConsole::MemoryConsole() : file_(open_memstream(&data_, &size_)) {}

MemoryConsole::~MemoryConsole() {
  // Closing still writes to the buffer, so it comes before the free.
  std::fclose(file_);
  free(data_);
}

std::string MemoryConsole::text() {
  // A memory stream updates data_ and size_ only when flushed or closed.
  std::fflush(file_);
  return std::string(data_, size_);
}

BatchOutput::BatchOutput(bool batched, std::FILE* console_file) {
  encoder::WriterConsole c;
  c.out = console_file != nullptr ? console_file : console.file();
  c.read_key = [this] {
    ++keys;
    return on_key ? on_key() : 'k';
  };
  writer.set_console(c);
  writer.set_batching(batched);
  EXPECT_TRUE(writer.open(dir.at("OUT.GED")));
}

std::vector<std::string> BatchOutput::volumes() const {
  std::vector<std::string> all;
  // Here -1 stands for .GED, then 0 gives .G00; the first missing file ends the list.
  for (int n = -1;; ++n) {
    char ext[8];
    std::snprintf(ext, sizeof ext, n < 0 ? ".GED" : ".G%2.2d", n);
    const std::string path = dir.at(std::string("OUT") + ext);
    if (!exists(path)) return all;
    all.push_back(read_file(path));
  }
}

void expect_batched_like_single(BatchOutput& single, BatchOutput& batched,
                                const std::string& where) {
  const std::vector<std::string> volumes = single.volumes();
  EXPECT_GE(volumes.size(), 3u) << where;
  EXPECT_TRUE(batched.volumes() == volumes) << where;
  EXPECT_EQ(batched.console.text(), single.console.text()) << where;
  EXPECT_EQ(batched.keys, single.keys) << where;
}

}  // namespace encoder_test
