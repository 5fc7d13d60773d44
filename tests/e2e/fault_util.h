// Running gedimp or gedexp under faults: any program, any environment
// (ORVALE3_HEAP, ORVALE3_EMM), its console read while it runs, signals, and
// a full disk. Scratch directories, files and tmpfs come from gedexp_util.h.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fault_test {

struct Result {
  int exit_code = -1;  // 128 + signal when killed
  std::string out;
  std::string err;
};

// A program running in `cwd` with ORVALE3 = `lexicon_dir`, SOURCE_DATE_EPOCH
// fixed, none of the caller's ORVALE3_* settings, and `env` ("NAME=value")
// added; its standard input is a pipe.
class Program {
 public:
  Program(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
          const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads the console until `text` has appeared on standard output (or
  // standard error) after what earlier waits found, and then stops reading:
  // a program with much more to say blocks on the full pipe. False when the
  // program ends first or nothing comes for a minute.
  bool wait_for_out(const std::string& text) { return wait_for(text, false); }
  bool wait_for_err(const std::string& text) { return wait_for(text, true); }
  void send(const std::string& keys);
  void signal(int sig);
  // Closes the input, reads everything and waits for the end (a program
  // that says nothing for a minute is killed: the test fails on its code).
  Result finish();

 private:
  bool wait_for(const std::string& text, bool on_err);
  int pump(int timeout_ms);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  Result result_;
  size_t seen_[2] = {0, 0};
};

// A whole run with `keys` as the whole standard input.
Result run(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
           const std::vector<std::string>& args, const std::vector<std::string>& env = {},
           const std::string& keys = "");

// The last line of a console text (without its line end); "" when empty.
std::string last_line(const std::string& text);

bool ends_with(const std::string& text, const std::string& end);

// True when the run ended by a signal or printed a sanitizer's report.
bool crashed(const Result& r);

// Fills the file system of `host_path` and then frees exactly `pages` pages
// of 4 KB again (tmpfs counts whole pages), so that a file of at most that
// size still fits and nothing more does.
void fill_leaving(const std::string& host_path, unsigned pages);

}  // namespace fault_test
