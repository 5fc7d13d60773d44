// Whole runs of gedimp and gedexp inside the test process, so that a test
// can reach the platform's fault seams (failing allocations and file calls,
// expanded memory mappings that fail, damaged guard words) in the middle of
// a run, and see afterwards whether every block and handle came back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/console_text.h"

namespace decoder {
struct Decoder;
}

namespace fault_test {

// A scratch directory that is the current directory while it lives, with a
// small LEXICON.OVL in it and ORVALE3 naming it.
class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;  // "" when missing
  bool exists(const std::string& name) const;
  // Removes every file but LEXICON.OVL.
  void clear() const;

 private:
  std::string path_;
  std::string previous_;
};

struct Outcome {
  int exit_code = -1;
  std::string out;  // the console: standard output
  std::string err;  // prompts and the abort text
};

// gedimp with `args` (without the program name). Each key wait calls
// `on_key` with the Decoder and the prompt count (1 for the first); it
// returns the key, or -1 for none. Without `on_key` no key can come.
using KeyAction = std::function<int(decoder::Decoder&, int)>;
Outcome run_gedimp(const std::vector<std::string>& args, const KeyAction& on_key = nullptr);

// gedexp with `args`, as main runs it (encoder::run_program); standard
// output and standard error are caught while it runs. Each key wait of the
// writer (a full disk) calls `on_key` with what standard output holds so far
// and the prompt count (1 for the first); it returns the key, or -1 for
// none. Without `on_key` no key can come.
using EncoderKeyAction = std::function<int(const std::string& console, int prompt)>;
Outcome run_gedexp(const std::vector<std::string>& args, const EncoderKeyAction& on_key = nullptr);

// The last line of a console text, without its line end.
using test_support::last_line;

}  // namespace fault_test
