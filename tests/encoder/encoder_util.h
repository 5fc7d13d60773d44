// Scratch directories, a small tmpfs and file reading for the encoder tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "recstore/store.h"

namespace encoder_test {

// A scratch directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// A tmpfs of `kilobytes` mounted on a fresh directory (root only). `mounted`
// is false when the mount is refused; the test then skips.
class TmpfsMount {
 public:
  explicit TmpfsMount(unsigned kilobytes);
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

constexpr const char* kCannotMount = "SKIPPED: cannot mount tmpfs";

// The whole content of a host file ("" when it cannot be read).
std::string read_file(const std::string& host_path);
void write_file(const std::string& host_path, const std::string& bytes);
bool exists(const std::string& host_path);

// A version-2 store with the initial header, for records made in a test.
void set_up_store(recstore::RecordStore& store);
// Adds a Subject (an individual with the new-record defaults) and returns
// its record number. number 0 = not in use.
uint16_t add_subject(recstore::RecordStore& store, uint16_t number, uint16_t father = 0,
                     uint16_t mother = 0);
// Adds a title record (first two bytes 0).
uint16_t add_title(recstore::RecordStore& store, uint16_t number, uint16_t author = 0,
                   uint16_t repository = 0);
uint16_t add_marriage(recstore::RecordStore& store, uint16_t number, uint16_t husband,
                      uint16_t wife);

// Runs `body`, which must end in a fatal stop; returns what it printed on
// standard output, and its exit code in *code.
std::string stop_output(const std::function<void()>& body, int* code);

}  // namespace encoder_test
