/*
 * Tallies build up in memory during the run, by message, by tag and by kind of event, and print
 * turns them into a table sorted by count with closing lines below it. The figures for
 * individuals, families and sources come only from take_totals, so it has to run before print and
 * while the record store still exists; without it they print as 0. Printing changes none of the
 * tallies.
 */
#include "decoder/summary.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "recstore/dbfile.h"

namespace decoder {
namespace {

constexpr size_t kTagsShown = 10;

// A row's text after its number, its colon and the blank.
const char* words(msg::Id id) {
  // The result points into the table's own text, nothing is copied. A row "201: abc" gives "abc";
  // the loops stop at the terminating zero, so a row of digits alone gives an empty string.
  const char* p = msg::text(id);
  while (*p >= '0' && *p <= '9') ++p;
  if (*p == ':') ++p;
  while (*p == ' ') ++p;
  return p;
}

// The items of a message, most frequent first (equal counts by name), at
// most `shown` of them.
void print_breakdown(std::FILE* out, const std::unordered_map<std::string, uint32_t>& items,
                     const char* label, size_t shown) {
  // The hash map has no useful order, so its items are copied out to be sorted. Its keys are
  // unique, so the name settles every tie and the order is fully determined.
  std::vector<std::pair<std::string, uint32_t>> rows(items.begin(), items.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  // The test matters: resize on a shorter list would pad it with empty rows of count 0.
  if (rows.size() > shown) rows.resize(shown);
  for (const auto& [item, count] : rows) {
    std::fprintf(out, "          %9lu  %s ", static_cast<unsigned long>(count), label);
    put_console_text(out, item.c_str());
    std::fputc('\n', out);
  }
}

}  // namespace

void MessageSummary::count(msg::Id id, const char* more, uint32_t line) {
  // The id indexes the array unchecked, so it must be below msg::kNumberedCount.
  Entry& e = entries_[id];
  // The first message seeds both bounds; otherwise the lowest line would stay at its initial 0.
  // Lines may come in any order: 40, 12, 55 give 12 and 55.
  if (e.count == 0) e.lowest_line = e.highest_line = line;
  ++e.count;
  e.lowest_line = std::min(e.lowest_line, line);
  e.highest_line = std::max(e.highest_line, line);
  ++messages_;
  if (more != nullptr && id == msg::kUnidentifiedTag) ++tags_[more];
}

// This adds nothing to the message count. The kinds are printed only under a message that count
// has also seen, because print walks the counted rows.
void MessageSummary::event_not_kept(msg::Id id, const std::string& kind) { ++kinds_[id][kind]; }

void MessageSummary::text_written(const std::string& name, bool note) {
  // Notes are counted by text, files by distinct name: two notes written to one file add 2 notes
  // and 1 text file.
  if (note) ++notes_;
  text_files_.insert(name);
}

void MessageSummary::take_totals(recstore::RecordStore& store) {
  using recstore::RecordKind;
  individuals_ = 0;
  for (uint16_t n = 1; n <= store.count(RecordKind::Subject); ++n) {
    const uint8_t* s = store.record_ptr(RecordKind::Subject, n);
    // Title records are Subjects too but no individuals, so this total can be lower than the
    // store's count.
    if (s != nullptr && !recstore::is_title_record(s)) ++individuals_;
  }
  families_ = store.count(RecordKind::Marriage);
  sources_ = store.count(RecordKind::Footnote);
}

void MessageSummary::print(std::FILE* out) const {
  std::vector<std::pair<msg::Id, const Entry*>> rows;
  // Rows are gathered in ascending id order, which the stable sort below keeps among equal counts.
  for (unsigned i = 0; i < msg::kNumberedCount; ++i) {
    if (entries_[i].count != 0) rows.emplace_back(static_cast<msg::Id>(i), &entries_[i]);
  }
  // Most frequent first; equal counts by number.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second->count > b.second->count; });
  std::fputs("\nNumbered messages, most frequent first:\n", out);
  std::fputs("  number      count  first line   last line  text\n", out);
  for (const auto& [id, entry] : rows) {
    // The id is only an index; the number to show comes from the table's row.
    std::fprintf(out, "  %6.3u  %9lu  %10lu  %10lu  %s\n", unsigned{msg::row(id).number},
                 static_cast<unsigned long>(entry->count),
                 static_cast<unsigned long>(entry->lowest_line),
                 static_cast<unsigned long>(entry->highest_line), words(id));
    if (id == msg::kUnidentifiedTag) print_breakdown(out, tags_, "tag", kTagsShown);
    // Every kind of today's events not kept, one line each.
    auto kinds = kinds_.find(id);
    if (kinds != kinds_.end()) print_breakdown(out, kinds->second, "kind", kinds->second.size());
  }
  // The lines /K keeps, or would keep, in the individuals' note files.
  if (keep_given_) {
    // With /K the line appears even for 0 lines; without it, 0 lines print nothing.
    std::fprintf(out, "Kept in the note files: %lu lines\n",
                 static_cast<unsigned long>(kept_lines_));
  } else if (kept_lines_ != 0) {
    std::fprintf(out, "Not stored: %lu lines, which /K would keep in the note files\n",
                 static_cast<unsigned long>(kept_lines_));
  }
  std::fprintf(out,
               "Total: %lu messages; written: %lu individuals, %lu families, %lu sources, %lu "
               "notes, %zu text files\n",
               static_cast<unsigned long>(messages_), static_cast<unsigned long>(individuals_),
               static_cast<unsigned long>(families_), static_cast<unsigned long>(sources_),
               static_cast<unsigned long>(notes_), text_files_.size());
}

}  // namespace decoder
