// Running the built gedexp on small databases made with the library.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "recstore/store.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace gedexp_test {

// A scratch directory (short name: the program cuts names at 60 characters),
// removed with everything in it.
class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("gx") {}
};

using test_support::kCannotMount;

using test_support::read_file;
using test_support::write_file;
inline bool exists(const std::string& host_path) { return test_support::path_exists(host_path); }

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

using RunResult = test_support::RunResult;

// gedexp running in `cwd`, with ORVALE3 = `lexicon_dir`, SOURCE_DATE_EPOCH
// fixed and `extra_env` ("NAME=value") added; its standard input is a pipe.
class Child : public test_support::Program {
 public:
  Child(const std::string& cwd, const std::string& lexicon_dir,
        const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {});
};

// Runs to the end with `keys` as the whole standard input.
RunResult run_gedexp(const std::string& cwd, const std::string& lexicon_dir,
                     const std::vector<std::string>& args, const std::string& keys = "",
                     const std::vector<std::string>& extra_env = {});

// The console texts every run begins with.
constexpr const char* kBannerLines = "ORVALE III GEDCOM Encoder Version 1.11\n\n";

}  // namespace gedexp_test
