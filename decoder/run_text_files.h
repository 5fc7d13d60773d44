// The external text files of the output's stem (recstore/textfile_names.h)
// and the run that writes them. Their names depend only on the database's
// directory, the first two letters of its name and a Subject's number, so
// a file that this run does not write belongs to an older tree of that name
// or to another database of the same stem, and would attach its text to
// whoever has that number now.
//
// - Each text file starts empty at the run's first write to it; within the
//   run a later text of the same Subject and kind follows after an empty
//   line (the text-file pass asks `begun`).
// - Before anything is written, the run stops when another database in the
//   output's directory has the same stem (SMITH.EDB and SMYTHE.EDB both
//   write SMR00001.TXT).
// - At the end of a successful run, the files of the stem that the run did
//   not write are removed; so they are when the run stops after its
//   database has replaced the old one (in the text-file pass, say): the new
//   database must not take the old tree's texts.
#pragma once

#include <string>
#include <unordered_set>

namespace decoder {

struct Decoder;

// The text files this run has begun, by host path.
class RunTextFiles {
 public:
  bool begun(const std::string& host_path) const { return begun_.count(host_path) != 0; }
  void begin(const std::string& host_path) { begun_.insert(host_path); }
  // The database of this run is under its name: from now on a text file of
  // the stem that the run has not begun belongs to no one.
  void set_database_written() { database_written_ = true; }
  bool database_written() const { return database_written_; }

 private:
  std::unordered_set<std::string> begun_;
  bool database_written_ = false;
};

// The fatal stop (severity 4) when another .EDB file in the output's
// directory (any case) forms the output's text file names. The output's own
// file, written again under its name, is not another.
void check_own_text_file_stem(Decoder& d);

// Removes every text file of the output's stem in its directory that this
// run has not begun. One that cannot be removed is the fatal stop
// msg::kCantRemoveTextFile and its name.
void remove_stale_text_files(Decoder& d);
// The same for a run that has stopped: what cannot be removed stays, without
// a further message.
void remove_stale_text_files_after_stop(const Decoder& d);

}  // namespace decoder
