// A disk of a few kilobytes for the full-disk and multi-volume tests, of
// either kind: the platform's small disk at the file seam, which every user
// has, or a real tmpfs, which only a user who may mount gets. The tests run
// on both where they can, so the small disk is held to what a real one does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace test_support {

enum class DiskKind { kSmall, kTmpfs };

// For INSTANTIATE_TEST_SUITE_P: both kinds, each test named after its kind
// ("SmallDisk", "Tmpfs").
inline auto both_disks() { return ::testing::Values(DiskKind::kSmall, DiskKind::kTmpfs); }
std::string disk_test_name(const ::testing::TestParamInfo<DiskKind>& kind);

// A disk of `kilobytes` (a multiple of the 4 KB unit) on the existing
// directory `dir`, while it lives. The small disk holds for the test's own
// platform calls and, through `env`, for the programs it runs.
class TestDisk {
 public:
  TestDisk(DiskKind kind, const std::string& dir, unsigned kilobytes);
  ~TestDisk();
  TestDisk(const TestDisk&) = delete;
  TestDisk& operator=(const TestDisk&) = delete;

  // False when a tmpfs was refused (not root, no permission); the test then
  // skips with kCannotMount.
  bool ready() const { return ready_; }
  const std::string& path() const { return dir_; }
  // What a program run on this disk needs in its environment ("NAME=value").
  std::vector<std::string> env() const;
  // Makes the file `name` on the disk so large that exactly `free_units`
  // units of 4 KB stay free: a file of at most that size still fits, and
  // nothing more does.
  void fill_leaving(const std::string& name, unsigned free_units) const;

 private:
  DiskKind kind_;
  std::string dir_;
  unsigned kilobytes_;
  std::unique_ptr<TmpfsOn> mount_;
  bool ready_ = false;
};

}  // namespace test_support
