// Pass 3, which hands every line to the handler of its tag, and the step
// after it that gives empty footnotes the word "NULL".
#include <cstdio>
#include <cstring>

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/footnote_join.h"
#include "decoder/tags/tag_table.h"
#include "platform/memory.h"
#include "recstore/footnote_words.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace decoder {
namespace {

void dispatch(Decoder& d) {
  const TagRow* row = d.find_tag != nullptr ? d.find_tag(d.line.tag) : d.line.match.row;
  if (row != nullptr && row->handler != nullptr) {
    row->handler(d);
    return;
  }
  report(d, msg::kUnidentifiedTag, d.line.tag);
  skip_rest_of_line(d);
}

// Reads what the handler left on the line; gives what ended it.
uint16_t check_line_rest(Decoder& d) {
  bool extra = false;
  uint16_t c;
  while ((c = read_char(d, CharMode::InLine)) != kCarriageReturn && c != kEndOfInput) {
    if (c > kBlank) extra = true;
  }
  if (extra) report(d, msg::kExtraCharacters, d.line.tag);
  return c;
}

}  // namespace

void pass3(Decoder& d) {
  d.fam_ordinal = 0;
  for (;;) {
    LineResult result = read_line(d);
    if (result == LineResult::EndOfInput) break;
    // Pass 1 stops before a 65536th FAM line, so this cannot wrap unless the
    // input changed between the passes; it then stays at the last family.
    const TagMatch& tag = d.line.match;
    if (tag.family_role() == FamilyRole::Family && d.fam_ordinal != 0xFFFF) ++d.fam_ordinal;
    d.pending.kind = ContextKind::None;
    if (d.line.line_number == 1 && tag.line_role() != LineRole::Head) {
      report(d, msg::kFirstTagNotHeader, d.line.tag);
    }
    if (result == LineResult::Skipped) continue;
    d.kept.begin_line(d);
    // A footnote text being joined ends at the first line that is no CONC
    // (pass 1 saw to it that one follows; this holds if the input changed).
    if (tag.text_role() != TextRole::Joins) finish_footnote_text(d);
    dispatch(d);
    d.previous_line = d.line.line_number;
    store_level(d);
    uint16_t end = check_line_rest(d);
    if (end == kEndOfInput && tag.line_role() != LineRole::Trailer) {
      report(d, msg::kUnexpectedEnd, d.line.tag);
    }
  }
  finish_footnote_text(d);
  mark_missing_sex(d);
}

void mark_missing_sex(Decoder& d) {
  const uint16_t subjects = d.store.count(recstore::RecordKind::Subject);
  for (size_t n = 1; n < d.sex_missing.size() && n <= subjects; ++n) {
    if (!d.sex_missing.test(static_cast<uint16_t>(n))) continue;
    uint8_t* subject = subject_ptr(d, static_cast<uint16_t>(n));
    // The field holds one of ILLE, STIL and the unknown sex: an ILLE or STIL
    // line keeps its mark.
    if (recstore::subject_fields::female(subject) ||
        recstore::subject_fields::status(subject, recstore::SubjectStatus::kBirth) != 0) {
      continue;
    }
    recstore::subject_fields::set_status(subject, recstore::SubjectStatus::kBirth,
                                         recstore::kBirthSexUnknown);
  }
}

void allocate_source_counters(Decoder& d) {
  // Indexed by Footnote number: one more than the count, and one to spare.
  size_t count = static_cast<size_t>(d.source_count) + 2;
  void* block = platform::guarded_alloc(count, platform::Region::Far);
  if (block == nullptr) fatal_stop(d, msg::kNoSourceCounterMemory);
  std::memset(block, 0, count);
  d.source_counters = static_cast<uint8_t*>(block);
  d.source_counter_count = count;
}

void free_source_counters(Decoder& d) {
  platform::guarded_free(d.source_counters);
  d.source_counters = nullptr;
  d.source_counter_count = 0;
}

void fill_empty_footnotes(Decoder& d) {
  uint16_t count = d.store.count(recstore::RecordKind::Footnote);
  uint16_t chunk = 0;
  unsigned empty = 0;
  for (uint16_t n = 1; n <= count && n != 0; ++n) {
    if (recstore::footnote_word(footnote_ptr(d, n), 0) != 0) continue;
    if (chunk == 0) {
      recstore::StoreError err =
          recstore::intern_text(d.store, recstore::RecordKind::NoteChunk, "NULL", &chunk);
      if (err != recstore::StoreError::kOk) fatal_store_error(d, err, msg::Severity::kFile);
    }
    uint8_t* words = footnote_ptr(d, n);
    bool escaped = false;
    recstore::set_footnote_word(words, 0, recstore::note_chunk_word(chunk, &escaped));
    if (escaped) recstore::set_footnote_word(words, 1, chunk);
    ++empty;
  }
  if (empty == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "%u lines have NULL footnotes.", empty);
  report(d, msg::kNullFootnotes, text);
}

}  // namespace decoder
