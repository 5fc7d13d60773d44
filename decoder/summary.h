// gedimp --summary: after the run's own output, a table of the numbered
// messages (number, count, lowest and highest line number, text; most
// frequent first; for 201 the ten most frequent tags, for the messages of
// today's events not kept every kind) and one line of totals
// with what reached the database and its text files.
//
// The driver makes a MessageSummary only when the option is given; every
// place that counts tests the Decoder's pointer first, so a run without the
// option does no more than that test.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "decoder/message_table.h"
#include "recstore/store.h"

namespace decoder {

class MessageSummary {
 public:
  // A numbered message printed for line `line`; `more` is what it is about
  // (the tag, for 201), or null.
  void count(msg::Id id, const char* more, uint32_t line);
  // An event of today's dialect of kind `kind` that message `id` reported
  // as not kept (no user event, no free slot, no Marriage).
  void event_not_kept(msg::Id id, const std::string& kind);
  // A text copied into the text file `name`; `note` for a NOTE text.
  void text_written(const std::string& name, bool note);
  // Takes what reached the database from the store, before it is released.
  void take_totals(recstore::RecordStore& store);
  // The lines /K keeps (`kept`) or would keep.
  void set_kept_lines(uint32_t lines, bool kept) {
    kept_lines_ = lines;
    keep_given_ = kept;
  }
  void print(std::FILE* out) const;

 private:
  struct Entry {
    uint32_t count = 0;
    uint32_t lowest_line = 0;
    uint32_t highest_line = 0;
  };
  std::array<Entry, msg::kNumberedCount> entries_;  // by id, which is number order
  std::unordered_map<std::string, uint32_t> tags_;  // 201's tags
  // Today's events not kept, by message and kind.
  std::map<msg::Id, std::unordered_map<std::string, uint32_t>> kinds_;
  uint32_t messages_ = 0;
  uint32_t individuals_ = 0;
  uint32_t families_ = 0;
  uint32_t sources_ = 0;
  uint32_t notes_ = 0;
  std::set<std::string> text_files_;
  uint32_t kept_lines_ = 0;
  bool keep_given_ = false;
};

}  // namespace decoder
