// Scratch files and store set-up shared by the record store and database
// file tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recstore/store.h"
#include "tests/support/scratch.h"

namespace store_test {

// A fresh directory under the system's temporary directory, removed with
// everything in it.
class ScratchDir : public test_support::ScratchDir {
 public:
  ScratchDir() : test_support::ScratchDir("store_test", test_support::system_temp_dir()) {}
};

using test_support::read_bytes;
using test_support::write_bytes;

// Switches the emulated expanded memory manager on (pages > 0) or off and
// sets up a version-2 store that has looked for it.
void set_up_store(recstore::RecordStore& store, unsigned ems_pages, unsigned ems_handles = 255);

// Gives every page and handle back (and checks that no handle is left
// open), then clears every fault a test may have set: mapping and
// allocation faults, file faults, the heap cap and the emulated manager.
void tear_down_store(recstore::RecordStore& store);

}  // namespace store_test
