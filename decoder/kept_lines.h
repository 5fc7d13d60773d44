// /K: the lines gedimp reports and drops, kept as readable text in the note
// file (.TXT) of the individual they stand under, after its own notes, so
// that the database's program shows them. A family's lines go to the note
// files of both spouses.
//
// Pass 3 lists the lines (by number, with the Subjects they go to): a
// numbered message whose row drops the line's data lists it (keep_for), and
// the rows that drop a line with everything below it (an unidentified tag,
// an event without a slot, a tag under the wrong item) list its subordinate
// lines too. Any other step that passes over a line can list it with
// keep_line. The text-file pass reads the listed lines again, as the input
// gives them (level, identifier, tag, value in the text files' characters),
// and writes each Subject's lines under one heading at the end of the pass.
//
// Without /K the lines are listed only for --summary, which says how many
// /K would keep; nothing is written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "decoder/message_table.h"

namespace decoder {

struct Decoder;

// What a numbered message does to the line it is raised on.
enum class Drops : uint8_t {
  kNothing,       // the line's data reached the database, or the message is not about it
  kLine,          // part or all of the line's own value is lost
  kLineAndBelow,  // the line is passed over with all its subordinate lines
};

// The row's effect on its line; decided by message number.
Drops drops_of(msg::Id id);

// The heading written above a Subject's kept lines.
extern const char kKeptHeading[];

class KeptLines {
 public:
  // Listing is on with /K or --summary; off, every call does nothing.
  void set_listing(bool on) { listing_ = on; }
  bool listing() const { return listing_; }

  // Pass 3, before a line is dispatched: a line below one whose
  // subordinates are dropped is listed with it.
  void begin_line(Decoder& d);
  // Pass 3: message `id` was raised on the current line.
  void keep_for(Decoder& d, msg::Id id);
  // Pass 3: the current line is dropped, and with `below` its subordinate
  // lines too. A line at level 0, or under no individual or family, has no
  // note file and is not listed.
  void keep_line(Decoder& d, bool below);

  // Distinct lines listed for an individual of the database (after pass 3:
  // a Subject that no NAME made one is a title record, which has no note
  // file).
  uint32_t line_count(Decoder& d) const;
  bool empty() const { return entries_.empty(); }

  // The text-file pass: the line just read (its head in d.line, the reader
  // at its value) is taken when listed; reads its value then.
  void take_if_listed(Decoder& d);
  // After the text-file pass: each Subject's lines into its note file.
  void write_note_files(Decoder& d);

 private:
  struct Entry {
    uint32_t line;
    uint16_t subject;
  };
  // The individuals the current line stands under (0, 1 or 2 Subjects).
  size_t owners(Decoder& d, uint16_t out[2]) const;
  void add(uint32_t line, const uint16_t* subjects, size_t count);

  bool listing_ = false;
  std::vector<Entry> entries_;  // in line order
  uint32_t last_line_ = 0;      // the last line listed, 0 for none
  // Subordinate lines of a dropped line are being listed: its level and
  // individuals.
  bool below_ = false;
  uint16_t below_level_ = 0;
  uint16_t below_subjects_[2] = {};
  size_t below_count_ = 0;
  // The text-file pass: the next entry to look for, and each Subject's
  // lines, in input order.
  size_t next_ = 0;
  std::map<uint16_t, std::string> texts_;
};

}  // namespace decoder
