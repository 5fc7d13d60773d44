/*
 * Starts one program under a controlled environment, classifies how it ended, and prepares a
 * nearly full file system. A run builds the environment list, passes its whole input in one go and
 * collects the result when the program finishes.
 */
#include "fault_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace fault_test {
namespace {

std::vector<std::string> run_env(const std::string& lexicon_dir,
                                 const std::vector<std::string>& env) {
  // The two fixed settings come first and the caller's entries follow them in the given order.
  std::vector<std::string> all = {"ORVALE3=" + lexicon_dir, "SOURCE_DATE_EPOCH=825379200"};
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
  program.send(keys);
  return program.finish();
}

bool crashed(const Result& r) {
  // Undefined-behaviour reports can say only "runtime error", without the word Sanitizer, so both
  // texts are searched in the error output.
  return r.exit_code >= 128 || r.exit_code < 0 || r.err.find("Sanitizer") != std::string::npos ||
         r.err.find("runtime error") != std::string::npos;
}

void fill_leaving(const std::string& host_path, unsigned pages) {
  constexpr size_t kPage = 4096;
  int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + host_path);
  char block[kPage] = {};
  off_t size = 0;
  for (ssize_t n; (n = ::write(fd, block, sizeof block)) > 0;) size += n;
  // The pages the filler holds (a short last write still took a page), less
  // the ones to give back.
  const off_t page = static_cast<off_t>(kPage);
  // With size 10000 and pages 1, the size rounds up to 12288 and keep becomes 8192. A negative
  // keep means the filler got fewer pages than are to be given back.
  off_t keep = (size + page - 1) / page * page - static_cast<off_t>(pages) * page;
  if (keep < 0 || ftruncate(fd, keep) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot make room on " + host_path);
  }
  ::close(fd);
}

}  // namespace fault_test
