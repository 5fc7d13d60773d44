/*
 * Starts a program with a fixed base environment plus the caller's settings, feeds it input and
 * judges from exit code and stderr whether it crashed.
 */
#include "fault_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace fault_test {
namespace {

std::vector<std::string> run_env(const std::string& lexicon_dir,
                                 const std::vector<std::string>& env) {
  std::vector<std::string> all = {"ORVALE3=" + lexicon_dir, "SOURCE_DATE_EPOCH=825379200"};
  // The caller's entries follow the two fixed ones, so an empty `env` leaves just those.
  all.insert(all.end(), env.begin(), env.end());
  return all;
}

}  // namespace

Program::Program(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
                 const std::vector<std::string>& args, const std::vector<std::string>& env)
    : test_support::Program(path, args, cwd, run_env(lexicon_dir, env)) {}

Result run(const std::string& path, const std::string& cwd, const std::string& lexicon_dir,
           const std::vector<std::string>& args, const std::vector<std::string>& env,
           const std::string& keys) {
  Program program(path, cwd, lexicon_dir, args, env);
  // All keys go in at once, without waiting for any pause to appear.
  program.send(keys);
  return program.finish();
}

bool crashed(const Result& r) {
  // The programs' own stops, such as 2, 4 or 10, stay below 128, while 128 plus a signal number,
  // 139 for SIGSEGV, does not. The text search is needed because UBSan by default reports and
  // carries on, so the exit code may still be 0.
  return r.exit_code >= 128 || r.exit_code < 0 || r.err.find("Sanitizer") != std::string::npos ||
         r.err.find("runtime error") != std::string::npos;
}

}  // namespace fault_test
