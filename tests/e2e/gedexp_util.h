// Running the built gedexp on small databases made with the library.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "recstore/store.h"

namespace gedexp_test {

// A scratch directory (short name: the program cuts names at 60 characters),
// removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// A tmpfs of `kilobytes` on a fresh directory; `mounted` false when refused.
class TmpfsMount {
 public:
  explicit TmpfsMount(unsigned kilobytes);
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  bool mounted_ = false;
};
constexpr const char* kCannotMount = "SKIPPED: cannot mount tmpfs";

std::string read_file(const std::string& host_path);
void write_file(const std::string& host_path, const std::string& bytes);
bool exists(const std::string& host_path);
// Writes a file until the file system is full.
void fill_up(const std::string& host_path);

// A version-2 database built record by record, then written as a file.
class Database {
 public:
  Database();
  // An individual with the new-record defaults; number 0 = not in use.
  uint16_t subject(uint16_t number, uint16_t father = 0, uint16_t mother = 0);
  uint16_t marriage(uint16_t number, uint16_t husband, uint16_t wife);
  uint16_t footnote(std::vector<uint16_t> words);
  void write(const std::string& host_path);
  recstore::RecordStore& store() { return store_; }

 private:
  recstore::RecordStore store_;
};

// Writes a small LEXICON.OVL into the directory.
void write_lexicon(const std::string& dir);

struct RunResult {
  int exit_code = -1;  // 128 + signal when killed
  std::string out;
  std::string err;
};

// gedexp running in `cwd`, with ORVALE3 = `lexicon_dir`, SOURCE_DATE_EPOCH
// fixed and `extra_env` ("NAME=value") added; its standard input is a pipe.
class Child {
 public:
  Child(const std::string& cwd, const std::string& lexicon_dir,
        const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads the program's output until `text` has appeared on standard output
  // (or, with on_stderr, standard error) after what earlier waits found.
  // False when the program ends first (or after a minute, so that a broken
  // program cannot hang the tests).
  bool wait_for(const std::string& text, bool on_stderr = false);
  void send(const std::string& keys);
  void close_input();
  void signal(int sig);
  // Closes the input, reads everything and waits for the end.
  RunResult finish();

 private:
  int pump(int timeout_ms);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  RunResult result_;
  size_t seen_out_ = 0, seen_err_ = 0;
};

// Runs to the end with `keys` as the whole standard input.
RunResult run_gedexp(const std::string& cwd, const std::string& lexicon_dir,
                     const std::vector<std::string>& args, const std::string& keys = "",
                     const std::vector<std::string>& extra_env = {});

// The console texts every run begins with.
constexpr const char* kBannerLines = "ORVALE III GEDCOM Encoder Version 1.11\n\n";

}  // namespace gedexp_test
