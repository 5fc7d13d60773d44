// Files on the host for programs that think in DOS names.
//
// Names: a DOS-style name uses '\' or '/' as separators; drive prefixes are not
// interpreted. Each component that does not exist as spelled is matched
// case-insensitively in its directory (the exact spelling wins; among several
// matches the first in byte order). A file that does not exist gets the
// spelling the program formed, in the resolved directory.
//
// Streams: `File` is an unbuffered handle (one write(2) per call, results
// checked, EINTR retried, ENOSPC/EFBIG reported as disk full). `Reader` and
// `Writer` buffer on top of it; `Reader::get` is an inline fast path with an
// out-of-line refill. Text mode turns "\n" into CR LF when writing and CR LF
// into "\n" when reading (a CR not followed by LF stays a CR), and stops
// reading at Ctrl-Z (0x1A).
//
// Implemented in files.cpp, files_name_case.cpp, files_reader_writer.cpp and
// small_disk.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dcheck.h"
#include "platform/utf16.h"

namespace platform {

// Resolves a DOS-style name to a host path. Components that exist in another
// case are replaced by their host spelling; the rest keep the formed spelling.
std::string resolve_name(const std::string& dos_name);

// Within a DirectoryListingScope each directory is read once, and its
// listing answers every lookup in it: a name it does not show in any case
// costs no look at the host at all (the text files of thousands of
// individuals lie in one directory, most of them never made). The results
// are those of a fresh scan as long as nobody but this program changes the
// directories meanwhile (files it creates are entered as they are made);
// a key wait (`read_key`, where the user may change media) forgets every
// listing. Scopes nest.
class DirectoryListingScope {
 public:
  DirectoryListingScope();
  ~DirectoryListingScope();
  DirectoryListingScope(const DirectoryListingScope&) = delete;
  DirectoryListingScope& operator=(const DirectoryListingScope&) = delete;
};
void forget_directory_listings();
// Enters a file this program has just created into its directory's listing.
void note_created(const std::string& host_path);

// Renames the host path `from` onto `to`, replacing a file of that name (both
// in one directory, so the change is one step). Removes a host path. False on
// failure, errno kept; both are file calls of the fault seam. Each forgets
// the directory listings, whose names they change.
bool rename_host(const std::string& from, const std::string& to);
bool remove_host(const std::string& host_path);

// True when the name resolves to an existing regular file.
bool file_exists(const std::string& dos_name);
// True when the host path (not resolved) is an existing directory.
bool is_directory(const std::string& host_path);

// The names of the entries of the host directory `host_dir` ("" is the
// current directory), without "." and "..", in no particular order. False
// when it cannot be read. Not a file call of the fault seam: like the name
// resolution's own listings, a directory that cannot be read shows nothing.
bool list_directory(const std::string& host_dir, std::vector<std::string>* names);

enum class OpenMode {
  Read,       // existing file, read only
  Write,      // create or truncate, write only
  Append,     // create if missing, writes go to the end
  ReadWrite,  // existing file, read and write
};

enum class IoStatus {
  Ok,
  Eof,       // read: nothing more
  DiskFull,  // write: ENOSPC, EFBIG or a short count
  Error,     // anything else
};

// An open file. Not copyable; closes itself. For one thread: nothing in it locks.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Opens the resolved DOS name. Returns false on failure (errno kept).
  bool open(const std::string& dos_name, OpenMode mode);
  // Opens a host path exactly as given (no name resolution).
  bool open_host(const std::string& host_path, OpenMode mode);
  bool is_open() const { return fd_ >= 0; }
  void close();

  // Reads up to n bytes; *got receives the count (0 at end of file, where
  // the status is Eof).
  IoStatus read(void* buf, size_t n, size_t* got);
  // Writes all n bytes with one write(2) where the host allows; a short
  // count or ENOSPC/EFBIG is DiskFull.
  IoStatus write(const void* buf, size_t n);
  bool seek(uint64_t offset);
  bool tell(uint64_t* offset) const;
  bool truncate(uint64_t length);
  bool size(uint64_t* length) const;
  // The host path that was opened.
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Buffered input. `get` returns a byte 0..255, or -1 at end of input (or at
// Ctrl-Z in text mode) and on error (`failed` tells which).
class Reader {
 public:
  explicit Reader(bool text_mode = false) : text_(text_mode) {}
  bool open(const std::string& dos_name);
  bool open_host(const std::string& host_path);
  void close();
  bool is_open() const { return file_.is_open(); }
  bool failed() const { return failed_; }
  // Back to the first byte.
  bool rewind();
  // From now on (and for every file opened later) the file's bytes are
  // UTF-16 units in `order`, and `get` and the buffered view give their UTF-8
  // form (platform/utf16.h). Call before the first read of a file, or right
  // after a rewind. `read_bytes` switches back to the bytes as they stand.
  // Not with text mode.
  void read_utf16(ByteOrder order);
  void read_bytes();

  inline int get() {
    if (pos_ < end_ && !text_) return buf_[pos_++];
    return get_slow();
  }

  // The bytes `get` would deliver next from the buffer, for callers that
  // scan a run of them in place instead of one call per byte; none in text
  // mode, where `get` translates. The view stays valid until the next call
  // that reads, moves or closes; at its end `get` refills as usual.
  const unsigned char* buffered_bytes() const { return buf_ + pos_; }
  size_t buffered_count() const { return text_ ? 0 : end_ - pos_; }
  // Takes the first n bytes of the view, as n calls of `get` would.
  // REQUIRES: n <= buffered_count().
  void advance(size_t n) {
    ORV_DCHECK(n <= buffered_count());
    pos_ += n;
  }

 private:
  int get_slow();
  bool refill();
  bool refill_utf16();
  File file_;
  bool text_;
  // UTF-16 input: the file's bytes not converted yet (a unit or pair cut by
  // the end of a read), null when the bytes are read as they stand.
  static constexpr size_t kRawSize = 32 * 1024;  // its UTF-8 form fits buf_
  std::unique_ptr<unsigned char[]> raw_;
  size_t raw_used_ = 0;
  ByteOrder order_ = ByteOrder::Little;
  bool failed_ = false;
  bool at_eof_ = false;
  size_t pos_ = 0;
  size_t end_ = 0;
  unsigned char buf_[64 * 1024];
};

// Buffered output. Errors are sticky and reported by `flush`/`close`.
class Writer {
 public:
  explicit Writer(bool text_mode = false) : text_(text_mode) {}
  ~Writer();
  bool open(const std::string& dos_name, OpenMode mode);
  // Writes into a file opened elsewhere (a ReplacingFile's), which it takes
  // over: `close` closes it.
  void open_file(File&& file);
  void put(char c);
  void write(const char* s, size_t n);
  void write(const std::string& s) { write(s.data(), s.size()); }
  // Writes the buffer out. Returns the status of the first failure since open.
  IoStatus flush();
  IoStatus close();
  bool is_open() const { return file_.is_open(); }

 private:
  void put_raw(char c);
  File file_;
  bool text_;
  IoStatus status_ = IoStatus::Ok;
  size_t used_ = 0;
  char buf_[16 * 1024];
};

// Fault injection for tests: the Nth file call from now (open, read, write,
// seek, truncate; 1 = the next one) fails with errno EIO (status Error), and,
// if `persist`, every one after it. 0 switches it off.
void inject_file_fault(unsigned nth, bool persist = false);
// True when the call armed last has come (false: the run made fewer calls).
bool file_fault_fired();

// A small disk for tests: the regular files directly in `host_dir` share
// `capacity` bytes, each taking whole units of `unit` bytes, as files take
// blocks (tmpfs: pages of 4 KB). A `File::write` to such a file that needs
// more room than is left writes the bytes that still fit and reports
// DiskFull with errno ENOSPC, as a real disk that fills does (the short
// count, then ENOSPC). The room is worked out from the directory's files at
// each write, so whatever frees room on a real disk frees it here: moving
// the full volume away (the user inserting an empty diskette), removing a
// file, cutting one back. Only this process's writes are limited; files
// elsewhere never are. An empty `host_dir` switches it off. A run of the
// built programs takes it from ORVALE3_DISK=<kilobytes>,<directory> (units
// of 4 KB) unless a test set it first.
void set_small_disk_for_test(const std::string& host_dir, uint64_t capacity, uint64_t unit = 4096);

}  // namespace platform
