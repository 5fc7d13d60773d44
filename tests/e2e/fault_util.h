// Running gedimp or gedexp under faults: any program, any environment
// (ORVALE3_HEAP, ORVALE3_EMM), its console read while it runs, signals, and
// a full disk. Scratch directories and files come from gedexp_util.h, the
// small disk from tests/support/test_disk.h.
#pragma once

#include <string>
#include <vector>

#include "tests/support/console_text.h"
#include "tests/support/program_run.h"

namespace fault_test {

using Result = test_support::RunResult;

// A program running in `cwd` with ORVALE3 = `lexicon_dir`, SOURCE_DATE_EPOCH
// fixed, none of the caller's ORVALE3_* settings, and `env` ("NAME=value")
// added; its standard input is a pipe.
class Program : public test_support::Program {
 public:
  Program(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
          const std::vector<std::string>& args, const std::vector<std::string>& env = {});

  bool wait_for_out(const std::string& text) { return wait_for(text, false); }
  bool wait_for_err(const std::string& text) { return wait_for(text, true); }
};

// A whole run with `keys` as the whole standard input.
Result run(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
           const std::vector<std::string>& args, const std::vector<std::string>& env = {},
           const std::string& keys = "");

using test_support::ends_with;
using test_support::last_line;

// True when the run ended by a signal or printed a sanitizer's report.
bool crashed(const Result& r);

}  // namespace fault_test
