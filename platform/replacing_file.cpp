#include "platform/replacing_file.h"

namespace platform {

std::string partial_path(const std::string& host_target) { return host_target + ".PARTIAL"; }

ReplacingFile::~ReplacingFile() { file_.close(); }

bool ReplacingFile::open(const std::string& dos_name) {
  if (pending_) discard();
  target_existed_ = file_exists(dos_name);
  target_ = resolve_name(dos_name);
  partial_ = partial_path(target_);
  if (!file_.open_host(partial_, OpenMode::Write)) return false;
  pending_ = true;
  return true;
}

bool ReplacingFile::commit() {
  file_.close();
  if (!pending_) return false;
  if (!rename_host(partial_, target_)) return false;
  pending_ = false;
  return true;
}

void ReplacingFile::discard() {
  file_.close();
  if (pending_) (void)remove_host(partial_);
  pending_ = false;
}

void ReplacingFile::keep_partial() {
  file_.close();
  pending_ = false;
}

}  // namespace platform
