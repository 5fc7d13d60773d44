// Scratch directories and whole files for the tests of every area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The system's directory for temporary files (TMPDIR, else /tmp).
std::string system_temp_dir();

// A fresh directory "<parent>/<prefix>.XXXXXX", removed with everything in
// it. The default parent is /tmp so that names stay short: the programs cut
// file names at 60 characters.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix, const std::string& parent = "/tmp");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// A tmpfs of `kilobytes` (a multiple of the 4 KB page) mounted on an
// existing directory, unmounted again at the end; `mounted` is false when
// the mount is refused (not root, no permission, no tmpfs).
class TmpfsOn {
 public:
  TmpfsOn(const std::string& dir, unsigned kilobytes);
  ~TmpfsOn();
  TmpfsOn(const TmpfsOn&) = delete;
  TmpfsOn& operator=(const TmpfsOn&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

// A tmpfs of `kilobytes` on a fresh scratch directory (root only).
class TmpfsDir {
 public:
  TmpfsDir(const std::string& prefix, unsigned kilobytes)
      : dir_(prefix), mount_(dir_.path(), kilobytes) {}
  bool mounted() const { return mount_.mounted(); }
  const std::string& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
  TmpfsOn mount_;
};

// Why a tmpfs test cannot run when the mount was refused: those tests are
// extras beside the small-disk ones and skip, under CI too.
constexpr const char* kCannotMount = "cannot mount a tmpfs (that needs root)";

std::string read_file(const std::string& path);  // "" when it cannot be read
std::vector<uint8_t> read_bytes(const std::string& path);
// Throws when the file cannot be written.
void write_file(const std::string& path, const std::string& bytes);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool path_exists(const std::string& path);  // anything: file, directory, ...
bool file_exists(const std::string& path);  // a regular file
// Throws unless the directory was made.
void make_dir(const std::string& path, unsigned mode = 0755);

}  // namespace test_support
