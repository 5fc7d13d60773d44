// The tests' small disk at the file seam: the files of one directory share
// a few units of room; a write that does not fit writes what fits and then
// fails as ENOSPC, and moving, removing or cutting files gives room back.
// Where a tmpfs can be mounted the same steps run on it too and must give
// the same statuses and sizes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "temp_dir_util.h"

namespace {

using platform::File;
using platform::IoStatus;
using platform::OpenMode;
using platform_test::read_file;
using platform_test::TempDir;

constexpr uint64_t kUnit = 4096;

// Switches the small disk on for a directory, and off again at the end.
class SmallDiskOn {
 public:
  SmallDiskOn(const std::string& dir, uint64_t capacity) {
    platform::set_small_disk_for_test(dir, capacity, kUnit);
  }
  ~SmallDiskOn() { platform::set_small_disk_for_test("", 0); }
  SmallDiskOn(const SmallDiskOn&) = delete;
  SmallDiskOn& operator=(const SmallDiskOn&) = delete;
};

enum class Op {
  Put,       // a file of `bytes` bytes put there by someone else (no seam)
  Create,    // the open file becomes `name`, created empty
  Append,    // the open file becomes `name`, opened for appending
  Write,     // `bytes` bytes at the open file's position
  Cut,       // the open file is cut back to `bytes` bytes, position there
  Remove,    // `name` leaves the disk
  Elsewhere  // `bytes` bytes written to a file outside the disk
};

struct Step {
  Op op;
  const char* name;
  size_t bytes;
  // For Write and Elsewhere: the status and errno (0 when Ok), then the
  // open file's size after the step.
  IoStatus status;
  int error;
  uint64_t size;
};

struct Script {
  const char* what;
  uint64_t capacity;
  std::vector<Step> steps;
};

constexpr IoStatus kOk = IoStatus::Ok;
constexpr IoStatus kFull = IoStatus::DiskFull;

const Script kScripts[] = {
    {"a write that crosses the end writes up to it; the next one writes nothing",
     2 * kUnit,
     {{Op::Create, "VOL.GED", 0, kOk, 0, 0},
      {Op::Write, "", 5000, kOk, 0, 5000},
      {Op::Write, "", 4000, kFull, ENOSPC, 8192},
      {Op::Write, "", 1, kFull, ENOSPC, 8192}}},
    {"every file takes whole units: a byte over a unit takes another",
     2 * kUnit,
     {{Op::Put, "FILLER", kUnit + 1, kOk, 0, 0},
      {Op::Create, "VOL.GED", 0, kOk, 0, 0},
      {Op::Write, "", 1, kFull, ENOSPC, 0}}},
    {"what is left of a unit is room without a free unit",
     2 * kUnit,
     {{Op::Put, "FILLER", kUnit, kOk, 0, 0},
      {Op::Create, "VOL.GED", 0, kOk, 0, 0},
      {Op::Write, "", 100, kOk, 0, 100},
      {Op::Write, "", 5000, kFull, ENOSPC, kUnit},
      {Op::Cut, "", 10, kOk, 0, 10},
      {Op::Write, "", 4086, kOk, 0, kUnit},
      {Op::Write, "", 1, kFull, ENOSPC, kUnit}}},
    {"moving a full volume away leaves an empty disk",
     kUnit,
     {{Op::Create, "VOL.GED", 0, kOk, 0, 0},
      {Op::Write, "", 3000, kOk, 0, 3000},
      {Op::Write, "", 3000, kFull, ENOSPC, kUnit},
      {Op::Create, "VOL.G00", 0, kOk, 0, 0},
      {Op::Write, "", 10, kFull, ENOSPC, 0},
      {Op::Remove, "VOL.GED", 0, kOk, 0, 0},
      {Op::Write, "", 4096, kOk, 0, kUnit}}},
    {"appending writes at the end and gets the same room",
     kUnit,
     {{Op::Put, "TEXT.TXT", 4000, kOk, 0, 0},
      {Op::Append, "TEXT.TXT", 0, kOk, 0, 4000},
      {Op::Write, "", 96, kOk, 0, kUnit},
      {Op::Write, "", 1, kFull, ENOSPC, kUnit}}},
    {"an append to a file that holds part of a unit has the rest of it and the free units",
     3 * kUnit,
     {{Op::Put, "TEXT.TXT", kUnit + 100, kOk, 0, 0},
      {Op::Append, "TEXT.TXT", 0, kOk, 0, kUnit + 100},
      {Op::Write, "", 2 * kUnit, kFull, ENOSPC, 3 * kUnit},
      {Op::Write, "", 1, kFull, ENOSPC, 3 * kUnit}}},
    {"files elsewhere are not on the disk",
     kUnit,
     {{Op::Put, "FILLER", kUnit, kOk, 0, 0},
      {Op::Elsewhere, "", 3 * kUnit, kOk, 0, 3 * kUnit},
      {Op::Create, "VOL.GED", 0, kOk, 0, 0},
      {Op::Write, "", 1, kFull, ENOSPC, 0}}},
};

// Runs the script on the directory `disk`; `elsewhere` is a directory off
// it. Every check names the script and the step.
void run_script(const Script& script, const std::string& disk, const std::string& elsewhere) {
  File file;
  for (size_t i = 0; i < script.steps.size(); ++i) {
    const Step& s = script.steps[i];
    const std::string where = std::string(script.what) + ", step " + std::to_string(i + 1);
    const std::string bytes(s.bytes, 'x');
    switch (s.op) {
      case Op::Put:
        test_support::write_file(disk + "/" + s.name, bytes);
        continue;
      case Op::Create:
      case Op::Append:
        ASSERT_TRUE(file.open_host(disk + "/" + s.name,
                                   s.op == Op::Create ? OpenMode::Write : OpenMode::Append))
            << where;
        break;
      case Op::Remove:
        ASSERT_EQ(std::remove((disk + "/" + s.name).c_str()), 0) << where;
        continue;
      case Op::Cut:
        ASSERT_TRUE(file.truncate(s.bytes) && file.seek(s.bytes)) << where;
        break;
      case Op::Write: {
        errno = 0;
        const IoStatus got = file.write(bytes.data(), bytes.size());
        const int error = got == kOk ? 0 : errno;
        EXPECT_EQ(got, s.status) << where;
        EXPECT_EQ(error, s.error) << where;
        break;
      }
      case Op::Elsewhere: {
        File other;
        ASSERT_TRUE(other.open_host(elsewhere + "/BIG.BIN", OpenMode::Write)) << where;
        EXPECT_EQ(other.write(bytes.data(), bytes.size()), s.status) << where;
        uint64_t size = 0;
        ASSERT_TRUE(other.size(&size)) << where;
        EXPECT_EQ(size, s.size) << where;
        continue;
      }
    }
    uint64_t size = 0;
    ASSERT_TRUE(file.size(&size)) << where;
    EXPECT_EQ(size, s.size) << where;
  }
  // What reached the file is what the sizes say: bytes written, no holes.
  const std::string path = file.path();
  file.close();
  const std::string left = read_file(path);
  EXPECT_EQ(left.find_first_not_of('x'), std::string::npos) << script.what;
}

TEST(SmallDisk, WritesAreLimitedAsOnAFullDisk) {
  for (const Script& script : kScripts) {
    TempDir disk, elsewhere;
    SmallDiskOn small(disk.path(), script.capacity);
    run_script(script, disk.path(), elsewhere.path());
  }
}

TEST(SmallDisk, RealTmpfsGivesTheSameStatusesAndSizes) {
  for (const Script& script : kScripts) {
    test_support::TmpfsDir disk("platform_tmpfs", static_cast<unsigned>(script.capacity / 1024));
    if (!disk.mounted()) {
      std::printf("%s\n", test_support::kCannotMount);
      GTEST_SKIP() << test_support::kCannotMount;
    }
    TempDir elsewhere;
    run_script(script, disk.path(), elsewhere.path());
  }
}

TEST(SmallDisk, BufferedWriterReportsTheFullDiskAndKeepsWhatFitted) {
  TempDir disk;
  SmallDiskOn small(disk.path(), kUnit);
  platform::Writer w(true);
  ASSERT_TRUE(w.open(disk.at("OUT.CRF"), OpenMode::Write));
  for (int i = 0; i < 500; ++i) w.write("0123456789\n");  // 6000 bytes in text mode
  EXPECT_EQ(w.close(), IoStatus::DiskFull);
  const std::string left = read_file(disk.at("OUT.CRF"));
  EXPECT_EQ(left.size(), kUnit);
  EXPECT_EQ(left.substr(0, 12), "0123456789\r\n");
}

TEST(SmallDisk, SwitchedOffNothingIsLimited) {
  TempDir disk;
  { SmallDiskOn small(disk.path(), kUnit); }
  File f;
  ASSERT_TRUE(f.open_host(disk.at("VOL.GED"), OpenMode::Write));
  const std::string bytes(3 * kUnit, 'x');
  EXPECT_EQ(f.write(bytes.data(), bytes.size()), kOk);
  f.close();
  EXPECT_EQ(read_file(disk.at("VOL.GED")).size(), 3 * kUnit);
}

}  // namespace
