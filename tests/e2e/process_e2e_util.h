// What the end-to-end tests of whole conversions share: scratch directories,
// whole files, running the built programs with keys on standard input, and
// reading the decoder's numbered messages off its console.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace e2e {

// A scratch directory with a short name (the programs cut names at 60
// characters), removed with everything in it.
class Scratch : public test_support::ScratchDir {
 public:
  Scratch() : ScratchDir("rt") {}
  // Makes the subdirectory and returns its path.
  std::string dir(const std::string& relative) const;
};

using test_support::file_exists;  // a regular file
using test_support::read_file;    // "" when missing
using test_support::shell_quote;
using test_support::write_file;
// Moves a file, also to another file system (copy, then remove).
void move_file(const std::string& from, const std::string& to);
void copy_file(const std::string& from, const std::string& to);
// The regular files of a directory, by name, sorted.
std::vector<std::string> list_files(const std::string& dir);
// Output of a shell command (standard output only) and its exit status.
std::string shell_output(const std::string& command, int* status);

// The built programs and the default dictionary's directory.
std::string gedimp_path();
std::string gedexp_path();
std::string edbtool_path();
std::string lexicon_dir();
std::string source_path(const std::string& relative);  // in the source tree

using Result = test_support::RunResult;

// One run of a program in `cwd`: ORVALE3 names the default dictionary,
// SOURCE_DATE_EPOCH is fixed (the encoder's HEAD DATE), `env` ("NAME=value")
// is added; none of the caller's ORVALE3* settings leak in. Standard input is
// a pipe that the test writes keys into.
class Program : public test_support::Program {
 public:
  Program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
          const std::vector<std::string>& env = {});
};

// A whole run with `keys` as all of standard input.
Result run(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& keys = "");

// The decoder's numbered messages ("57: Msg: 201: Unidentified Tag: FOO "),
// counted by their number ("201"); "312 Can't find CRI in table" counts as
// 312. Fatal lines are not numbered messages.
std::map<std::string, int> message_counts(const std::string& console);
// The same as one line for a failure message: "010 x3, 201 x12".
std::string describe_counts(const std::map<std::string, int>& counts);
// The message lines with a given number, whole.
std::vector<std::string> message_lines(const std::string& console, const std::string& number);

}  // namespace e2e
