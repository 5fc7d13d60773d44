// The tests' small disk: a directory whose files share a fixed number of
// bytes, so that a full disk and the change of diskettes can be tested by
// any user, without mounting a small file system.
//
// Nothing is counted in advance: at each write the room left is worked out
// from the files that lie in the directory at that moment, each taking
// whole allocation units as on a real file system (tmpfs takes pages of
// 4 KB). So whatever gives room back on a real disk gives it back here:
// moving a full volume away and inserting an empty diskette, removing a
// filler, cutting a file back.
//
// A test that runs the built programs gives them the disk through
// ORVALE3_DISK=<kilobytes>,<directory>, read once at the first write.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fault.h"
#include "platform/files.h"

namespace platform {
namespace {

struct SmallDisk {
  bool on = false;
  std::string dir;
  uint64_t capacity = 0;
  uint64_t unit = 1;
};

SmallDisk g_disk;
bool g_disk_known = false;

// ORVALE3_DISK as decimal kilobytes, a comma and the directory. Malformed
// or empty: no small disk.
void read_environment() {
  g_disk_known = true;
  const char* text = std::getenv("ORVALE3_DISK");
  if (text == nullptr) return;
  uint64_t kb = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (kb > UINT64_MAX / 10240) return;
    kb = kb * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (p == text || *p != ',' || p[1] == '\0') return;
  set_small_disk_for_test(p + 1, kb * 1024);
}

uint64_t units_of(uint64_t size, uint64_t unit) { return (size + unit - 1) / unit; }

// The units the directory's regular files take, and whether the file
// `self` (device and inode) is one of them.
uint64_t units_in_use(const SmallDisk& disk, const struct stat& self, bool* on_disk) {
  *on_disk = false;
  DIR* listing = opendir(disk.dir.c_str());
  if (listing == nullptr) return 0;
  uint64_t units = 0;
  for (struct dirent* e = readdir(listing); e != nullptr; e = readdir(listing)) {
    struct stat st;
    if (fstatat(dirfd(listing), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode)) continue;
    if (st.st_dev == self.st_dev && st.st_ino == self.st_ino) *on_disk = true;
    units += units_of(static_cast<uint64_t>(st.st_size), disk.unit);
  }
  closedir(listing);
  return units;
}

}  // namespace

void set_small_disk_for_test(const std::string& host_dir, uint64_t capacity, uint64_t unit) {
  g_disk_known = true;
  g_disk = SmallDisk();
  if (host_dir.empty()) return;
  g_disk.on = true;
  g_disk.dir = host_dir;
  g_disk.capacity = capacity;
  g_disk.unit = unit == 0 ? 1 : unit;
}

size_t small_disk_room(int fd, size_t n) {
  if (!g_disk_known) read_environment();
  if (!g_disk.on) return n;
  struct stat self;
  if (fstat(fd, &self) != 0 || !S_ISREG(self.st_mode)) return n;
  bool on_disk = false;
  const uint64_t used = units_in_use(g_disk, self, &on_disk);
  if (!on_disk) return n;
  const uint64_t unit = g_disk.unit;
  const uint64_t total = g_disk.capacity / unit;
  const uint64_t free_units = total > used ? total - used : 0;
  // The file may grow to the end of its last unit and over the free ones.
  const uint64_t size = static_cast<uint64_t>(self.st_size);
  const uint64_t limit = (units_of(size, unit) + free_units) * unit;
  // Appending writes at the end, whatever the position says.
  const int flags = fcntl(fd, F_GETFL);
  const off_t at = (flags >= 0 && (flags & O_APPEND) != 0) ? self.st_size : lseek(fd, 0, SEEK_CUR);
  if (at < 0) return n;
  const uint64_t from = static_cast<uint64_t>(at);
  if (from >= limit) return 0;
  return static_cast<size_t>(std::min<uint64_t>(n, limit - from));
}

}  // namespace platform
