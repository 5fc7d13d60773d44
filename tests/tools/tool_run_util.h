// Running the built edbtool in a scratch directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tool_test {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs `command` (a shell command line) in `dir`, with its output caught.
RunResult run_in(const ScratchDir& dir, const std::string& command);
// A shell word for `s`.
std::string quote(const std::string& s);

std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);

}  // namespace tool_test
