#include "test_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"

namespace test_support {
namespace {

constexpr uint64_t kUnit = 4096;

// The units the regular files of `dir` other than `except` take, as the
// small disk counts them.
off_t units_taken(const std::string& dir, const std::string& except) {
  std::vector<std::string> names;
  off_t units = 0;
  if (!platform::list_directory(dir, &names)) return 0;
  for (const std::string& name : names) {
    struct stat st;
    if (name == except || ::stat((dir + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    units += (st.st_size + static_cast<off_t>(kUnit) - 1) / static_cast<off_t>(kUnit);
  }
  return units;
}

}  // namespace

std::string disk_test_name(const ::testing::TestParamInfo<DiskKind>& kind) {
  return kind.param == DiskKind::kSmall ? "SmallDisk" : "Tmpfs";
}

TestDisk::TestDisk(DiskKind kind, const std::string& dir, unsigned kilobytes)
    : kind_(kind), dir_(dir), kilobytes_(kilobytes) {
  if (kind_ == DiskKind::kSmall) {
    platform::set_small_disk_for_test(dir_, uint64_t{kilobytes_} * 1024, kUnit);
    ready_ = true;
    return;
  }
  mount_ = std::make_unique<TmpfsOn>(dir_, kilobytes_);
  ready_ = mount_->mounted();
}

TestDisk::~TestDisk() {
  if (kind_ == DiskKind::kSmall) platform::set_small_disk_for_test("", 0);
}

std::vector<std::string> TestDisk::env() const {
  if (kind_ != DiskKind::kSmall) return {};
  return {"ORVALE3_DISK=" + std::to_string(kilobytes_) + "," + dir_};
}

void TestDisk::fill_leaving(const std::string& name, unsigned free_units) const {
  const std::string path = dir_ + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // The small disk limits only the programs' writes: the filler is simply
  // cut to the room the other files leave. A tmpfs is written until it is
  // full.
  off_t size = 0;
  if (kind_ == DiskKind::kSmall) {
    size = static_cast<off_t>(uint64_t{kilobytes_} * 1024) -
           units_taken(dir_, name) * static_cast<off_t>(kUnit);
  } else {
    char block[kUnit] = {};
    for (ssize_t n; (n = ::write(fd, block, sizeof block)) > 0;) size += n;
    // A short last write still took a whole page.
    size = (size + static_cast<off_t>(kUnit) - 1) / static_cast<off_t>(kUnit) *
           static_cast<off_t>(kUnit);
  }
  const off_t keep = size - static_cast<off_t>(free_units * kUnit);
  if (keep < 0 || ftruncate(fd, keep) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot make room on " + path);
  }
  ::close(fd);
}

}  // namespace test_support
