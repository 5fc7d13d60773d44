// Running the built edbtool in a scratch directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace tool_test {

class ScratchDir : public test_support::ScratchDir {
 public:
  ScratchDir() : test_support::ScratchDir("edbtool_test", test_support::system_temp_dir()) {}
};

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs `command` (a shell command line) in `dir`, with its output caught.
RunResult run_in(const ScratchDir& dir, const std::string& command);
// A shell word for `s`.
inline std::string quote(const std::string& s) { return test_support::shell_quote(s); }

using test_support::read_bytes;
using test_support::write_file;
inline void write_bytes(const std::string& path, const std::string& bytes) {
  write_file(path, bytes);
}

}  // namespace tool_test
