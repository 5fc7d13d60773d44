// A file that replaces its target only when it is complete.
//
// The bytes go to a temporary file beside the target (its host path with
// ".PARTIAL" added), which `commit` renames onto the target in one step. So
// a run that stops halfway (a fatal error, a full disk, the interrupt key)
// leaves a file that was there before exactly as it was; whether the
// partial file is then kept or removed is the caller's choice. The
// temporary file lies in the target's directory, so on a small disk it
// shares the room with the target it will replace.
#pragma once

#include <string>

#include "platform/files.h"

namespace platform {

// The temporary name a target's host path is written under.
std::string partial_path(const std::string& host_target);

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Resolves the DOS name, notes whether a regular file of that name exists
  // now, and creates (or empties) the temporary file for writing. False when
  // it cannot be created. Any earlier file of this object is discarded.
  // `in_place_when_new`: when no file of that name exists, the target itself
  // is created and written instead (there is nothing to keep safe, and what
  // was written is under its real name however the run ends); `partial` is
  // then the target, and `commit` renames nothing.
  bool open(const std::string& dos_name, bool in_place_when_new = false);
  bool is_open() const { return file_.is_open(); }
  File& file() { return file_; }

  // Closes the temporary file and renames it onto the target. False when the
  // rename fails: the temporary file is then left where it is.
  bool commit();
  // Closes the temporary file and removes it; the target is untouched.
  void discard();
  // Closes the temporary file and leaves it where it is.
  void keep_partial();
  // For a run that stops before the file is complete: a target that existed
  // stays as it was and the temporary file is removed (`discard`); a new one
  // keeps what was written under its name (`commit`). False when that
  // rename fails: the bytes then stay under the temporary name.
  bool abandon();

  // Whether a file of the target's name existed when `open` was called.
  bool target_existed() const { return target_existed_; }
  const std::string& target_path() const { return target_; }
  const std::string& partial() const { return partial_; }

 private:
  File file_;
  std::string target_;
  std::string partial_;
  bool target_existed_ = false;
  bool in_place_ = false;
  bool pending_ = false;  // a temporary file exists that nobody has settled
};

}  // namespace platform
