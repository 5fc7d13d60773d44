/*
 * Runs a shell command in a scratch directory and returns its exit code with both output streams,
 * caught in files there.
 */
#include "tool_run_util.h"

#include <sys/wait.h>

#include <cstdlib>

namespace tool_test {

RunResult run_in(const ScratchDir& dir, const std::string& command) {
  std::string out = dir.at(".out");
  std::string err = dir.at(".err");
  std::string line = "cd " + quote(dir.path()) + " && " + command + " >" + quote(out) + " 2>" +
                     quote(err) + " </dev/null";
  int status = std::system(line.c_str());
  RunResult r;
  // Stays -1 when the shell did not exit normally.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = test_support::read_file(out);
  r.err = test_support::read_file(err);
  return r;
}

}  // namespace tool_test
