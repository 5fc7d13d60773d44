/*
 * Makes a uniquely named scratch directory for a test, builds paths inside it, and deletes the
 * whole tree when the object is destroyed. Creating and writing throw std::runtime_error on
 * failure, so a test stops in its setup, while read_file reports nothing and just returns what it
 * could read.
 */
#include "temp_dir_util.h"

#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace platform_test {
namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/platform_test.XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

// FTW_DEPTH visits the contents before their directory, since remove fails on a directory that is
// not empty; FTW_PHYS keeps the walk from following symbolic links.
TempDir::~TempDir() { nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

std::string TempDir::at(const std::string& relative) const { return path_ + "/" + relative; }

void TempDir::write_file(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(at(relative), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + relative);
}

void TempDir::make_dir(const std::string& relative) const {
  if (mkdir(at(relative).c_str(), 0777) != 0) throw std::runtime_error("mkdir " + relative);
}

std::string read_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace platform_test
