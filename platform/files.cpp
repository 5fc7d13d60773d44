// The unbuffered file handle: one system call per request, errors mapped in
// one place, and the fault-injection seam for every file call.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/fault.h"

namespace platform {
namespace {

FaultCounter g_file_faults;

// Every guarded file call asks here first; an injected failure looks like
// an I/O error of the host.
bool injected_fault() {
  if (!g_file_faults.hit()) return false;
  errno = EIO;
  return true;
}

// The one place where the host's errors become statuses.
IoStatus status_from_errno(int err) {
  return (err == ENOSPC || err == EFBIG) ? IoStatus::DiskFull : IoStatus::Error;
}

int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read:
      return O_RDONLY;
    case OpenMode::Write:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::ReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

void inject_file_fault(unsigned nth, bool persist) { g_file_faults.arm(nth, persist); }

bool file_fault_fired() { return g_file_faults.fired(); }

bool rename_host(const std::string& from, const std::string& to) {
  if (injected_fault()) return false;
  const bool renamed = std::rename(from.c_str(), to.c_str()) == 0;
  forget_directory_listings();
  return renamed;
}

bool remove_host(const std::string& host_path) {
  if (injected_fault()) return false;
  const bool removed = ::unlink(host_path.c_str()) == 0;
  forget_directory_listings();
  return removed;
}

File::~File() { close(); }

File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool File::open(const std::string& dos_name, OpenMode mode) {
  return open_host(resolve_name(dos_name), mode);
}

bool File::open_host(const std::string& host_path, OpenMode mode) {
  close();
  if (injected_fault()) return false;
  int fd;
  do {
    fd = ::open(host_path.c_str(), open_flags(mode) | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  if ((open_flags(mode) & O_CREAT) != 0) note_created(host_path);
  fd_ = fd;
  path_ = host_path;
  return true;
}

void File::close() {
  if (fd_ >= 0) {
    // Linux releases the descriptor even when close reports EINTR, so no retry.
    int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  fd_ = -1;
  path_.clear();
}

IoStatus File::read(void* buf, size_t n, size_t* got) {
  *got = 0;
  if (fd_ < 0) {
    errno = EBADF;
    return IoStatus::Error;
  }
  if (injected_fault()) return IoStatus::Error;
  ssize_t r;
  do {
    r = ::read(fd_, buf, n);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return IoStatus::Error;
  *got = static_cast<size_t>(r);
  return (r == 0 && n > 0) ? IoStatus::Eof : IoStatus::Ok;
}

IoStatus File::write(const void* buf, size_t n) {
  if (fd_ < 0) {
    errno = EBADF;
    return IoStatus::Error;
  }
  if (injected_fault()) return IoStatus::Error;
  if (n == 0) return IoStatus::Ok;
  // A test's small disk takes only what still fits on it, as a real disk
  // that fills gives a short count and then ENOSPC.
  const size_t room = small_disk_room(fd_, n);
  if (room == 0) {
    errno = ENOSPC;
    return IoStatus::DiskFull;
  }
  ssize_t r;
  do {
    r = ::write(fd_, buf, room);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return status_from_errno(errno);
  // A short count on a file means the medium took no more: the caller
  // removes the partial line, so the rest is not written after it.
  if (static_cast<size_t>(r) < n) {
    errno = ENOSPC;
    return IoStatus::DiskFull;
  }
  return IoStatus::Ok;
}

bool File::seek(uint64_t offset) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (injected_fault()) return false;
  if (offset > static_cast<uint64_t>(INT64_MAX)) {
    errno = EINVAL;
    return false;
  }
  return lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool File::tell(uint64_t* offset) const {
  off_t at = fd_ < 0 ? -1 : lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return false;
  *offset = static_cast<uint64_t>(at);
  return true;
}

bool File::truncate(uint64_t length) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (injected_fault()) return false;
  if (length > static_cast<uint64_t>(INT64_MAX)) {
    errno = EINVAL;
    return false;
  }
  int r;
  do {
    r = ftruncate(fd_, static_cast<off_t>(length));
  } while (r < 0 && errno == EINTR);
  return r == 0;
}

bool File::size(uint64_t* length) const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
  *length = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace platform
