// The way of whole lines to the output volumes: batches, full disks and the
// change to the next volume.
#include <algorithm>
#include <cstring>
#include <utility>

#include "encoder/stop.h"
#include "encoder/writer.h"
#include "recstore/volumes.h"

namespace encoder {
namespace {

// Volume extensions are four characters: ".GED", ".G00" ...
constexpr size_t kExtensionLength = 4;
// The phase texts and counters end in column 34; after a disk message these
// blanks give the next counter (which backs up five columns) its place.
constexpr int kCounterColumn = 34;
// A batch goes out once it holds this much.
constexpr size_t kBatchBytes = 64 * 1024;
// Room for a full batch and the longest line after it, so that the buffer
// normally never grows.
constexpr size_t kPendingReserve = kBatchBytes + 4096;

}  // namespace

bool GedcomWriter::open(const std::string& output_name, const std::string& backup_name) {
  name_ = output_name;
  backup_name_ = backup_name;
  extension_at_ = name_.size() >= kExtensionLength ? name_.size() - kExtensionLength : 0;
  volume_length_ = 0;
  pending_.clear();
  pending_.reserve(kPendingReserve);
  whole_ = 0;
  clear_queue();
  return volume_.open(name_, true);
}

void GedcomWriter::close() {
  flush();
  if (volume_.is_open()) commit_volume(false);
}

// The open volume is complete: it takes its target's place. `mid_line`: the
// console is inside a counter's line (a full disk), so a text printed here
// starts a line of its own.
void GedcomWriter::commit_volume(bool mid_line) {
  const std::string old_target = volume_.target_path();
  std::string kept_as;
  if (!backup_name_.empty() && volume_.target_existed()) {
    kept_as = platform::resolve_name(backup_name_);
    volume_.file().close();
    if (!platform::rename_host(old_target, kept_as)) {
      // The complete volume stays under its temporary name; the stop says
      // where both files are.
      volume_.keep_partial();
      fatal_stop(("Can't rename " + old_target + " to " + kept_as).c_str());
    }
  }
  backup_name_.clear();
  if (!volume_.commit()) {
    const std::string partial = volume_.partial();
    volume_.keep_partial();
    fatal_stop(("Can't rename " + partial + " to " + old_target).c_str());
  }
  if (kept_as.empty()) return;
  std::fprintf(console_.out, "%sOld %s kept as %s%s", mid_line ? "\n" : "", old_target.c_str(),
               kept_as.c_str(), mid_line ? "" : "\n");
}

void GedcomWriter::settle_after_stop(bool interrupted) {
  // Only the first volume keeps its old target, and only when complete.
  backup_name_.clear();
  if (!volume_.is_open()) return;
  // An interrupt keeps what replaces a file beside it.
  if (interrupted && volume_.target_existed()) {
    volume_.keep_partial();
    std::fprintf(console_.out, "Partial output kept in %s; %s is unchanged.\n",
                 volume_.partial().c_str(), volume_.target_path().c_str());
  } else {
    (void)volume_.abandon();
  }
  std::fflush(console_.out);
}

void GedcomWriter::flush() { write_pending(false); }

void GedcomWriter::flush_for_interrupt() { write_pending(true); }

void GedcomWriter::end_line() {
  // The interrupt key ends the run before this line: the lines before it
  // are written (the stop's flush), this one is not.
  check_interrupt();
  whole_ = pending_.size();
  if (!batching_ || whole_ >= kBatchBytes) flush();
}

// Writes the whole lines from `from` on in one write; returns how many of
// their bytes reached the volume: all, or those before the disk filled.
size_t GedcomWriter::write_from(size_t from) {
  const size_t n = whole_ - from;
  if (file_.write(pending_.data() + from, n) == platform::IoStatus::Ok) return n;
  // A short count leaves the file position after the bytes that got there.
  uint64_t at = 0;
  if (!file_.tell(&at) || at < volume_length_) return 0;
  return static_cast<size_t>(std::min<uint64_t>(at - volume_length_, n));
}

// The full volume ends with the last complete line before the one that did
// not fit. A failure here cannot be mended; the next volume holds the line
// anyway.
void GedcomWriter::cut_volume() {
  if (file_.seek(volume_length_)) (void)file_.truncate(volume_length_);
}

// Where the line that holds pending_[to] begins, looking no further back
// than `from` (where a line begins).
size_t GedcomWriter::after_last_line_end(size_t from, size_t to) const {
  while (to > from && pending_[to - 1] != 0x0A) --to;
  return to;
}

void GedcomWriter::write_pending(bool interrupted) {
  if (flushing_ || whole_ == 0) return;
  flushing_ = true;
  try {
    // The queued texts printed at the end: all of them, or on the way out
    // only those before the line given up.
    size_t texts_through = whole_;
    size_t from = 0;
    while (from < whole_) {
      const size_t written = write_from(from);
      // The first line not written whole begins after the last line end
      // that was written.
      const size_t cut =
          from + written == whole_ ? whole_ : after_last_line_end(from, from + written);
      volume_length_ += cut - from;
      if (cut == whole_) break;
      cut_volume();
      // What was printed before that line comes before its disk message.
      print_queued_through(cut);
      // On the way out no new volume is begun: the run ends as if the
      // interrupt had come before this line.
      if (interrupted) {
        texts_through = cut;
        break;
      }
      const char* line_end =
          static_cast<const char*>(std::memchr(pending_.data() + cut, 0x0A, whole_ - cut));
      const size_t end = static_cast<size_t>(line_end - pending_.data()) + 1;
      change_volume(cut, end);
      from = end;
    }
    print_queued_through(texts_through);
  } catch (...) {
    // A stop in a key wait of the volume change: the lines after the one
    // that did not fit and the texts after them never come out, as if the
    // run had ended there.
    pending_.clear();
    whole_ = 0;
    clear_queue();
    flushing_ = false;
    throw;
  }
  pending_.erase_front(whole_);
  whole_ = 0;
  clear_queue();
  flushing_ = false;
}

// The line pending_[begin, end) did not fit on the full volume (already cut
// back before it): ask for the next disk and write the line there alone.
void GedcomWriter::change_volume(size_t begin, size_t end) {
  std::string old_extension = name_.substr(extension_at_);
  char new_extension[16];
  std::snprintf(new_extension, sizeof new_extension, "%s",
                recstore::volume_extension(volume_counter_ + 1u).c_str());
  ++volume_counter_;
  // The full volume is complete under its real name before the user is
  // asked to move it away.
  commit_volume(true);
  name_.replace(extension_at_, std::string::npos, new_extension);

  std::fprintf(console_.out, "\n`%s' Disk is full. Insert `%s' disk and press any key.\n",
               old_extension.c_str(), new_extension);
  std::fflush(console_.out);
  wait_for_key(console_.read_key);

  const size_t length = end - begin;
  for (;;) {
    if (volume_.open(name_, true) &&
        file_.write(pending_.data() + begin, length) == platform::IoStatus::Ok) {
      break;
    }
    // A file that was there stays as it was; a new one stays as the write
    // left it, and the next attempt empties it again.
    (void)volume_.abandon();
    std::fprintf(console_.out, "Can't open or write to %s. Replace disk and press any key.\n",
                 name_.c_str());
    std::fflush(console_.out);
    wait_for_key(console_.read_key);
  }
  volume_length_ = length;
  std::fprintf(console_.out, "%*s", kCounterColumn, "");
  std::fflush(console_.out);
}

}  // namespace encoder
