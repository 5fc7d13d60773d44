// Scratch directories, a small disk and file reading for the encoder tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "encoder/writer.h"
#include "recstore/store.h"
#include "tests/support/records.h"
#include "tests/support/scratch.h"
#include "tests/support/test_disk.h"

namespace encoder_test {

// A scratch directory (short name: the programs cut names at 60
// characters), removed with everything in it.
class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("enc") {}
};

// A disk of `kilobytes` of the given kind on a fresh scratch directory
// (test_support::TestDisk). `ready` is false when a tmpfs was refused; the
// test then skips.
class ScratchDisk : private TempDir, public test_support::TestDisk {
 public:
  ScratchDisk(test_support::DiskKind kind, unsigned kilobytes)
      : TestDisk(kind, TempDir::path(), kilobytes) {}
  using TestDisk::path;
};
using test_support::kCannotMount;

using test_support::read_file;  // "" when it cannot be read
using test_support::write_file;
inline bool exists(const std::string& host_path) { return test_support::path_exists(host_path); }

using test_support::add_marriage;
using test_support::add_subject;
using test_support::add_title;
inline void set_up_store(recstore::RecordStore& store) { test_support::set_up_v2_store(store); }

// Runs `body` as the driver runs the program (run_until_stop), with
// `writer` as the one whose lines a stop sends out (none given: a writer
// that holds nothing). Returns what came out on standard output, and the
// exit code of the stop that ended `body` in *code (-1: none).
std::string stop_output(const std::function<void()>& body, int* code,
                        encoder::GedcomWriter* writer = nullptr);

}  // namespace encoder_test
