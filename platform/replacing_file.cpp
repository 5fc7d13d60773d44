/*
 * Writing goes to a side file that commit renames onto the target, or straight to a new target;
 * pending_ marks a file not yet settled.
 */
#include "platform/replacing_file.h"

namespace platform {

std::string partial_path(const std::string& host_target) { return host_target + ".PARTIAL"; }

ReplacingFile::~ReplacingFile() { file_.close(); }

bool ReplacingFile::open(const std::string& dos_name, bool in_place_when_new) {
  if (pending_) discard();
  // Asked before open_host creates anything, or an in-place file would count as existing.
  target_existed_ = file_exists(dos_name);
  target_ = resolve_name(dos_name);
  in_place_ = in_place_when_new && !target_existed_;
  partial_ = in_place_ ? target_ : partial_path(target_);
  if (!file_.open_host(partial_, OpenMode::Write)) return false;
  pending_ = true;
  return true;
}

bool ReplacingFile::commit() {
  file_.close();
  if (!pending_) return false;
  // A failed rename leaves pending_ set, so commit can be retried or discard can clean up.
  if (!in_place_ && !rename_host(partial_, target_)) return false;
  pending_ = false;
  return true;
}

void ReplacingFile::discard() {
  file_.close();
  if (pending_) (void)remove_host(partial_);
  pending_ = false;
}

bool ReplacingFile::abandon() {
  if (!target_existed_) return commit();
  discard();
  return true;
}

void ReplacingFile::keep_partial() {
  file_.close();
  pending_ = false;
}

}  // namespace platform
