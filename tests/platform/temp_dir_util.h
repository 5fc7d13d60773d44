// A scratch directory for the platform tests, removed with everything in it.
#pragma once

#include <string>

#include "tests/support/scratch.h"

namespace platform_test {

class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("platform_test", test_support::system_temp_dir()) {}
  // Creates a file (its directories must exist) holding `bytes`.
  void write_file(const std::string& relative, const std::string& bytes) const {
    test_support::write_file(at(relative), bytes);
  }
  void make_dir(const std::string& relative) const { test_support::make_dir(at(relative), 0777); }
};

// The whole content of a host file ("" when it cannot be read).
using test_support::read_file;

}  // namespace platform_test
