// Running the built gedimp in a scratch directory and collecting its console.
#pragma once

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace gedimp_test {

// A scratch directory with a short name (the program cuts names at 60
// characters), removed with everything in it.
class ScratchDir : public test_support::ScratchDir {
 public:
  ScratchDir() : test_support::ScratchDir("gi") {}
  void write(const std::string& relative, const std::string& bytes) const {
    test_support::write_file(at(relative), bytes);
  }
  std::string read(const std::string& relative) const {  // "" when missing
    return test_support::read_file(at(relative));
  }
  bool exists(const std::string& relative) const { return test_support::path_exists(at(relative)); }
  void make_dir(const std::string& relative) const { test_support::make_dir(at(relative)); }
  // Writes a LEXICON.OVL of a few words here.
  void write_lexicon() const;
};

using Outcome = test_support::RunResult;

// gedimp running in `cwd` with ORVALE3 = `lexicon_dir` (none when empty);
// its standard input is a pipe.
class Gedimp : public test_support::Program {
 public:
  Gedimp(const std::string& cwd, const std::string& lexicon_dir,
         const std::vector<std::string>& args);
  bool wait_for_err(const std::string& text) { return wait_for(text, true); }
};

// A whole run with `keys` as the whole standard input.
Outcome run_gedimp(const std::string& cwd, const std::string& lexicon_dir,
                   const std::vector<std::string>& args, const std::string& keys = "");

// What every run with a file begins with, and the option texts of a run
// without options.
constexpr const char* kBannerLines = "ORVALE III GEDCOM Decoder Version 1.09\n\n";
constexpr const char* kDefaultOptionLines =
    "A default sure-level of 2 will be used.\n"
    "A double-date of 1752 will be assumed.\n"
    "Dates without year information will be ignored.\n\n";

}  // namespace gedimp_test
