// A scratch directory for the platform tests, removed with everything in it.
#pragma once

#include <string>

namespace platform_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string at(const std::string& relative) const;
  // Creates a file (its directories must exist) holding `bytes`.
  void write_file(const std::string& relative, const std::string& bytes) const;
  void make_dir(const std::string& relative) const;

 private:
  std::string path_;
};

// The whole content of a host file ("" when it cannot be read).
std::string read_file(const std::string& host_path);

}  // namespace platform_test
