/*
 * Makes and removes the directories, tmpfs mounts and whole files that tests work with. The two
 * classes tie cleanup to scope: constructors create, destructors undo and report no failure. A
 * TmpfsOn must end before the directory it covers is removed. Text and byte helpers share one
 * path, read_bytes going through read_file and write_bytes through write_file.
 */
#include "scratch.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace test_support {

std::string system_temp_dir() {
  const char* base = std::getenv("TMPDIR");
  return base != nullptr && *base != '\0' ? base : "/tmp";
}

ScratchDir::ScratchDir(const std::string& prefix, const std::string& parent) {
  std::string pattern = parent + "/" + prefix + ".XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy; path_ is
  // then taken from that buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = buf.data();
}

ScratchDir::~ScratchDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TmpfsOn::TmpfsOn(const std::string& dir, unsigned kilobytes) : dir_(dir) {
  std::string options = "size=" + std::to_string(kilobytes) + "k";
  // The root test comes first, so other users never attempt the mount.
  mounted_ = geteuid() == 0 && ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TmpfsOn::~TmpfsOn() {
  // MNT_DETACH lets the unmount succeed even while files on it are still open.
  if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::string text = read_file(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  write_file(path, std::string(bytes.begin(), bytes.end()));
}

bool path_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void make_dir(const std::string& path, unsigned mode) {
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) {
    throw std::runtime_error("mkdir " + path);
  }
}

}  // namespace test_support
