// Running a built program as a child process: arguments, environment, keys
// written into its standard input while it runs, its console read as it
// comes, signals, and limits so that a hung program cannot hang a test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

struct RunResult {
  int exit_code = -1;  // 128 + signal when killed
  std::string out;
  std::string err;
};

// `exe` running in `cwd` with standard input on a pipe. The caller's
// environment is passed on, except the programs' own settings (ORVALE3,
// ORVALE3_EMM, ORVALE3_HEAP, ORVALE3_DISK) and every name that `env`
// ("NAME=value") sets.
class Program {
 public:
  Program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
          const std::vector<std::string>& env = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads the console until `text` has appeared on standard output (or
  // standard error) after what earlier waits on that stream found, and then
  // stops reading: a program with much more to say blocks on the full pipe.
  // False when the program ends first or says nothing for a minute.
  bool wait_for(const std::string& text, bool on_stderr = false);
  // The console read so far.
  const std::string& out() const { return result_.out; }
  const std::string& err() const { return result_.err; }
  void send(const std::string& keys);
  void close_input();
  void signal(int sig);
  // Closes the input, reads everything and waits for the end; a program that
  // says nothing for a minute is killed (the test fails on its code).
  RunResult finish();

 private:
  int pump(int timeout_ms);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  RunResult result_;
  size_t seen_out_ = 0, seen_err_ = 0;
};

// A whole run with `keys` as all of standard input.
RunResult run_program(const std::string& exe, const std::vector<std::string>& args,
                      const std::string& cwd, const std::vector<std::string>& env = {},
                      const std::string& keys = "");

// Quotes a text as one shell word.
std::string shell_quote(const std::string& text);

}  // namespace test_support
