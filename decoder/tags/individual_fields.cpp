// Single fields of a record: the reference code (REFN), the change date
// (CHAN), the user number (NUMB, in every context), the interest levels
// (ANCI, DESI) and the status marks (ILLE, STIL, FOST).
#include "decoder/coders/date_parser.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/checks.h"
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

// A number keeps growing only while it is below 6553, so it never passes
// 65529 and fits the 16-bit field; later digits are dropped.
constexpr uint16_t kNumberGrowLimit = 6553;

using recstore::SubjectStatus;

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

// LOW, MEDIUM, HIGH by their first letter (any case); the rest of the word
// is read while it matches in capitals, and the first character that does
// not match is read as well.
struct InterestWord {
  uint16_t letter;
  uint8_t level;
  const char* rest;
};
constexpr InterestWord kInterestWords[] = {{'L', 1, "OW"}, {'M', 2, "EDIUM"}, {'H', 3, "IGH"}};

uint8_t read_interest(Decoder& d) {
  uint16_t c = read_char(d, CharMode::InLine);
  while (c == kBlank) c = read_char(d, CharMode::InLine);
  if (c >= 'a' && c <= 'z') c = static_cast<uint16_t>(c - 'a' + 'A');
  for (const InterestWord& word : kInterestWords) {
    if (c != word.letter) continue;
    for (const char* p = word.rest; *p != '\0'; ++p) {
      if (read_char(d, CharMode::InLine) != static_cast<uint16_t>(*p)) break;
    }
    return word.level;
  }
  return 0;
}

void handle_interest(Decoder& d, SubjectStatus field) {
  // The value is read before the parent is looked at.
  uint8_t level = read_interest(d);
  if (!parent_is(d, ContextKind::Individual)) return;
  uint8_t* subject = subject_or_null(d, parent_entry(d).record);
  if (subject != nullptr) recstore::subject_fields::set_status(subject, field, level);
}

// ILLE, STIL and FOST take no value; their line is their meaning.
void handle_status(Decoder& d, SubjectStatus field, uint8_t value) {
  if (!parent_is(d, ContextKind::Individual)) return;
  uint8_t* subject = subject_or_null(d, parent_entry(d).record);
  if (subject != nullptr) recstore::subject_fields::set_status(subject, field, value);
}

}  // namespace

uint16_t read_number(Decoder& d) {
  uint16_t n = 0;
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    if (c < '0' || c > '9') continue;
    if (n < kNumberGrowLimit) n = static_cast<uint16_t>(n * 10 + (c - '0'));
  }
  return n;
}

void handle_refn(Decoder& d) {
  const bool placed = not_level_zero(d);
  LevelEntry parent = parent_entry(d);
  if (!placed || (parent.kind != ContextKind::Individual && parent.kind != ContextKind::Title)) {
    report(d, msg::kRefnMisplaced, d.line.tag);
    return;
  }
  uint8_t* subject = subject_or_null(d, parent.record);
  if (subject == nullptr) return;
  bool lowered = false;
  // Eight characters at most; the rest stays for the driver. Positions the
  // value does not reach keep what they held.
  for (unsigned i = 0; i < recstore::subject::kRefnSize; ++i) {
    uint16_t c = read_char(d, CharMode::InLine);
    if (is_line_end(c)) break;
    if (c == kLiteralAt) c = '@';
    if (c >= 'a' && c <= 'z') {
      c = static_cast<uint16_t>(c - 'a' + 'A');
      lowered = true;
    }
    // set_refn_code keeps the code's six low bits.
    uint8_t code = c < kBlank ? 0 : static_cast<uint8_t>(c - kBlank);
    recstore::subject_fields::set_refn_code(subject, i, code);
  }
  if (lowered) report(d, msg::kRefnLowerCase);
}

void change_date(Decoder& d, const LevelEntry& change) {
  uint8_t* field = nullptr;
  if (change.kind == ContextKind::RecordChange) {
    uint8_t* subject = subject_or_null(d, change.record);
    if (subject == nullptr) return;
    field = recstore::subject_fields::changed(subject);
  } else if (change.kind == ContextKind::FamilyChange) {
    uint8_t* marriage = family_marriage(d, change.record);
    if (marriage == nullptr) {
      // No Marriage, no field: the date is dropped, as its CHAN line was.
      skip_rest_of_line(d);
      return;
    }
    field = recstore::marriage_fields::changed(marriage);
  } else {
    return;
  }
  // The reader keeps bits 3-2 of a Subject's second byte (slot1_kind).
  coders::parse_change_date(d.coder_host, field);
}

void handle_chan(Decoder& d) {
  if (!not_level_zero(d)) return;
  LevelEntry parent = parent_entry(d);
  if (parent.kind == ContextKind::Individual || parent.kind == ContextKind::Title) {
    d.pending.record = parent.record;
    d.pending.kind = ContextKind::RecordChange;
    change_date(d, d.pending);
    return;
  }
  if (!parent_is(d, ContextKind::Family)) return;
  d.pending.record = parent.record;
  // A family without a Marriage keeps the kind, so its DATE line finds its
  // place (and is dropped there), but its value here is not read.
  uint8_t* marriage = family_marriage(d, parent.record);
  if (marriage != nullptr) {
    coders::parse_change_date(d.coder_host, recstore::marriage_fields::changed(marriage));
  }
  d.pending.kind = ContextKind::FamilyChange;
}

void handle_numb(Decoder& d) {
  if (!not_level_zero(d)) return;
  LevelEntry parent = parent_entry(d);
  uint8_t* field = nullptr;  // the record or header image holding the number
  void (*set_number)(uint8_t*, uint16_t) = nullptr;
  switch (parent.kind) {
    case ContextKind::SubmitterItem:
      echo_value(d, "    No: ");
      return;
    case ContextKind::Individual:
    case ContextKind::Title: {
      uint8_t* subject = subject_or_null(d, parent.record);
      field = subject;
      set_number = recstore::subject_fields::set_number;
      break;
    }
    case ContextKind::Family: {
      uint8_t* marriage = family_marriage(d, parent.record);
      field = marriage;
      set_number = recstore::marriage_fields::set_number;
      break;
    }
    case ContextKind::HeaderFile:
      field = d.store.header();
      set_number = recstore::header_fields::set_file_number;
      break;
    default:
      break;
  }
  if (field == nullptr) {
    report(d, msg::kNumbIgnored);
    return;
  }
  set_number(field, read_number(d));
}

void handle_anci(Decoder& d) { handle_interest(d, SubjectStatus::kAncestorInterest); }
void handle_desi(Decoder& d) { handle_interest(d, SubjectStatus::kDescendantInterest); }

void handle_ille(Decoder& d) {
  handle_status(d, SubjectStatus::kBirth, recstore::kBirthIllegitimate);
}
void handle_stil(Decoder& d) { handle_status(d, SubjectStatus::kBirth, recstore::kBirthStillborn); }
void handle_fost(Decoder& d) { handle_status(d, SubjectStatus::kAdoption, recstore::kFostered); }

}  // namespace decoder
