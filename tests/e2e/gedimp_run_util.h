// Running the built gedimp in a scratch directory and collecting its console.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace gedimp_test {

// A scratch directory with a short name (the program cuts names at 60
// characters), removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& relative) const { return path_ + "/" + relative; }
  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;  // "" when missing
  bool exists(const std::string& relative) const;
  void make_dir(const std::string& relative) const;
  // Writes a LEXICON.OVL of a few words here.
  void write_lexicon() const;

 private:
  std::string path_;
};

struct Outcome {
  int exit_code = -1;  // 128 + signal when killed
  std::string out;
  std::string err;
};

// gedimp running in `cwd` with ORVALE3 = `lexicon_dir` (none when empty);
// its standard input is a pipe.
class Gedimp {
 public:
  Gedimp(const std::string& cwd, const std::string& lexicon_dir,
         const std::vector<std::string>& args);
  ~Gedimp();
  Gedimp(const Gedimp&) = delete;
  Gedimp& operator=(const Gedimp&) = delete;

  // Reads the console until `text` has appeared on standard error; false when
  // the program ends first (or after a minute, so a broken program cannot
  // hang the tests).
  bool wait_for_err(const std::string& text);
  void send(const std::string& keys);
  void signal(int sig);
  // Closes the input, reads everything and waits for the end.
  Outcome finish();

 private:
  bool pump(int timeout_ms);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  Outcome outcome_;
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
