// Tags of GEDCOM 5.5.1 that the old dialect lacks, as gedexp /CU writes them:
// RIN, the number a record had where it came from, and _FREL / _MREL, how a
// child belongs to each parent of a family.
#include <string>
#include <unordered_map>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/footnote.h"
#include "decoder/tags/individual.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

using tag_access::family_marriage;
using tag_access::subject_or_null;

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

// The title record that a source's RIN names: the one an earlier RIN of the
// same number made, or a new one with that number. 0 names none: a new one.
uint16_t title_by_number(Decoder& d, uint16_t number) {
  if (number != 0) {
    auto found = d.titles_by_rin.find(number);
    if (found != d.titles_by_rin.end()) return found->second;
  }
  const uint16_t title = new_blank_subject(d);
  uint8_t* record = subject_or_null(d, title);
  if (record != nullptr) recstore::subject_fields::set_number(record, number);
  if (number != 0) d.titles_by_rin.emplace(number, title);
  return title;
}

// The value of a _FREL or _MREL line, in lower case, up to 15 characters.
std::string read_relation(Decoder& d) {
  std::string word;
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    if (c >= 'A' && c <= 'Z') c = static_cast<uint16_t>(c - 'A' + 'a');
    if (c != kBlank && word.size() < 15) word.push_back(static_cast<char>(c));
  }
  return word;
}

}  // namespace

// RIN under an individual or a family is its number unless a NUMB line gives
// one (NUMB wins in either order: RIN fills only a number still 0). Under a
// source record, before a TITL that gave the source its words, it names the
// source's title record by its number; the lines after it under the source
// describe that title record (TITL its title, AUTH, PUBL, ABBR, REFN, CHAN,
// REPO with CALN, NOTE its text).
void handle_rin(Decoder& d) {
  if (!not_level_zero(d)) return;
  const LevelEntry parent = parent_entry(d);
  switch (parent.kind) {
    case ContextKind::Individual: {
      const uint16_t number = read_number(d);
      uint8_t* subject = subject_or_null(d, parent.record);
      if (subject != nullptr && recstore::subject_fields::number(subject) == 0) {
        recstore::subject_fields::set_number(subject, number);
      }
      return;
    }
    case ContextKind::Family: {
      const uint16_t number = read_number(d);
      uint8_t* marriage = family_marriage(d, parent.record);
      if (marriage != nullptr && recstore::marriage_fields::number(marriage) == 0) {
        recstore::marriage_fields::set_number(marriage, number);
      }
      return;
    }
    case ContextKind::Source: {
      // Only before a TITL that titled the source by its words: after one,
      // it is the number of the source itself, which a footnote has not.
      if (d.line.level != 1 || d.titled_source == parent.record) break;
      const uint16_t title = title_by_number(d, read_number(d));
      add_footnote_reference(d, parent.record, title, msg::kTitleReferenceTooLong);
      // The source's own line now stands for its title record.
      const LevelEntry entry{ContextKind::Title, title, 0};
      if (!d.levels.store(static_cast<uint16_t>(d.line.level - 1), entry)) {
        fatal_stop(d, msg::kNoLevelTableMemory);
      }
      return;
    }
    default:
      break;
  }
  // Anywhere else a RIN is what it was before gedimp knew it.
  report(d, msg::kUnidentifiedTag, d.line.tag);
  skip_rest_of_line(d);
}

// _FREL and _MREL under a child of a family (CHIL): "adopted" and "foster"
// are the child's adoption status; any other relation says nothing more.
void handle_child_relation(Decoder& d) {
  // The parent is a CHIL line: an Individual entry under a Family one.
  const bool under_child = d.line.level >= 2 && parent_entry(d).kind == ContextKind::Individual &&
                           d.levels.at(d.line.level - 2u).kind == ContextKind::Family;
  if (!under_child) {
    report(d, msg::kUnidentifiedTag, d.line.tag);
    skip_rest_of_line(d);
    return;
  }
  const std::string relation = read_relation(d);
  uint8_t status = 0;
  if (relation == "adopted") status = recstore::kAdopted;
  if (relation == "foster") status = recstore::kFostered;
  if (status == 0) return;
  uint8_t* subject = subject_or_null(d, parent_entry(d).record);
  if (subject != nullptr) {
    recstore::subject_fields::set_status(subject, recstore::SubjectStatus::kAdoption, status);
  }
}

}  // namespace decoder
