// Scratch files and store set-up shared by the record store and database
// file tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recstore/store.h"

namespace store_test {

// A fresh directory under the system's temporary directory, removed with
// everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string at(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Switches the emulated expanded memory manager on (pages > 0) or off and
// sets up a version-2 store that has looked for it.
void set_up_store(recstore::RecordStore& store, unsigned ems_pages, unsigned ems_handles = 255);

}  // namespace store_test
