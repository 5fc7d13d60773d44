#include "decoder/summary.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "decoder/message_table.h"
#include "recstore/dbfile.h"

namespace decoder {
namespace {

constexpr unsigned kTagMessage = msg::kMessages[msg::kUnidentifiedTag].number;
constexpr size_t kTagsShown = 10;

// The number a numbered text begins with (its first three digits), and
// where the words after its colon begin.
unsigned message_number(const char* text, const char** words) {
  unsigned number = 0;
  const char* p = text;
  while (*p >= '0' && *p <= '9' && p - text < 3) number = number * 10 + unsigned(*p++ - '0');
  if (*p == ':') ++p;
  while (*p == ' ') ++p;
  *words = p;
  return number;
}

}  // namespace

void MessageSummary::count(const char* text, const char* more, uint32_t line) {
  if (text == nullptr) return;
  const char* words = nullptr;
  const unsigned number = message_number(text, &words);
  Entry& e = entries_[number];
  if (e.count == 0) {
    e.words = words;
    e.lowest_line = e.highest_line = line;
  }
  ++e.count;
  e.lowest_line = std::min(e.lowest_line, line);
  e.highest_line = std::max(e.highest_line, line);
  ++messages_;
  if (more != nullptr && number == kTagMessage) ++tags_[more];
}

void MessageSummary::text_written(const std::string& name, bool note) {
  if (note) ++notes_;
  text_files_.insert(name);
}

void MessageSummary::take_totals(recstore::RecordStore& store) {
  using recstore::RecordKind;
  individuals_ = 0;
  for (uint16_t n = 1; n <= store.count(RecordKind::Subject); ++n) {
    const uint8_t* s = store.record_ptr(RecordKind::Subject, n);
    if (s != nullptr && !recstore::is_title_record(s)) ++individuals_;
  }
  families_ = store.count(RecordKind::Marriage);
  sources_ = store.count(RecordKind::Footnote);
}

void MessageSummary::print(std::FILE* out) const {
  std::vector<std::pair<unsigned, const Entry*>> rows;
  for (const auto& [number, entry] : entries_) rows.emplace_back(number, &entry);
  // Most frequent first; equal counts by number.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second->count > b.second->count; });
  std::fputs("\nNumbered messages, most frequent first:\n", out);
  std::fputs("  number      count  first line   last line  text\n", out);
  for (const auto& [number, entry] : rows) {
    std::fprintf(out, "  %6.3u  %9lu  %10lu  %10lu  %s\n", number,
                 static_cast<unsigned long>(entry->count),
                 static_cast<unsigned long>(entry->lowest_line),
                 static_cast<unsigned long>(entry->highest_line), entry->words);
    if (number != kTagMessage) continue;
    std::vector<std::pair<std::string, uint32_t>> tags(tags_.begin(), tags_.end());
    std::sort(tags.begin(), tags.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (tags.size() > kTagsShown) tags.resize(kTagsShown);
    for (const auto& [tag, count] : tags) {
      std::fprintf(out, "          %9lu  tag %s\n", static_cast<unsigned long>(count), tag.c_str());
    }
  }
  std::fprintf(out,
               "Total: %lu messages; written: %lu individuals, %lu families, %lu sources, %lu "
               "notes, %zu text files\n",
               static_cast<unsigned long>(messages_), static_cast<unsigned long>(individuals_),
               static_cast<unsigned long>(families_), static_cast<unsigned long>(sources_),
               static_cast<unsigned long>(notes_), text_files_.size());
}

}  // namespace decoder
