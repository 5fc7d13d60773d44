#include "encoder/records/events.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "encoder/charset.h"
#include "encoder/records/event_text.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/event_tags.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

using R = EventRule;

// A date word (the date's first two bytes, high byte first) of 24 or more
// has a year of 1 or more; 24 itself is the empty default or a status word.
constexpr uint16_t kDatedWord = recstore::kNoDateWord;
constexpr uint8_t kAdopted = 1;
constexpr uint8_t kNotAdopted = 0;
// The user event's name is cleaned within this many characters.
constexpr size_t kUserEventMax = 13;

// The numbers are decoded copies, but date still points into the caller's record and lives no
// longer than that does.
struct SlotFields {
  const uint8_t* date;
  uint16_t date_word;
  uint16_t place;
  uint16_t source;
};

// Whether a BIRT or living slot is worth a line. A status word (a date of
// year 1, whose date word is exactly 24) counts as data as well, unlike the
// empty default.
bool holds_data(const SlotFields& f) {
  // The comparison is strict because 24 is shared by the empty default and the status words;
  // date_status then tells those two apart.
  return f.date_word > kDatedWord || f.place != 0 || f.source != 0 ||
         recstore::date_status(f.date) != 0;
}

// The types whose line follows another rule than the plain tag.
struct SpecialRule {
  uint16_t type;
  EventRule rule;
};
constexpr SpecialRule kSpecialRules[] = {
    {recstore::event::kAdop, R::kAdoption}, {recstore::event::kBirt, R::kBirthIfData},
    {recstore::event::kBapl, R::kTemple},   {recstore::event::kBarm, R::kBarMitzvah},
    {recstore::event::kEndl, R::kTemple},   {recstore::event::kLvg, R::kLiving},
    {recstore::event::kSlgc, R::kTemple},   {recstore::event::kSlgs, R::kTemple},
};
// The user events are written as MISC lines with their names.
constexpr const char* kUserEventTag = "MISC";

// A temple code of GEDCOM 5.5.1: at most five letters or digits. An
// ordinance's place that is none is a place there.
bool is_temple_code(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace

EventTag event_tag(uint16_t type) {
  if (recstore::is_user_event(type)) return EventTag{kUserEventTag, R::kUserEvent};
  const char* tag = recstore::event_type_tag(type);
  // No slot kind code gives BIC (45): the encoder has no line for it.
  if (tag == nullptr || type == recstore::event::kBic) return EventTag{nullptr, R::kNone};
  for (const SpecialRule& special : kSpecialRules) {
    if (special.type == type) return EventTag{tag, special.rule};
  }
  return EventTag{tag, R::kPlain};
}

// At most 13 characters go into the zeroed 14-byte buffer, so a terminator remains even when the
// name is longer.
std::string user_event_text(const Encoder& enc, unsigned k) {
  const std::string name = recstore::user_event_name(enc.store.header(), k);
  char cleaned[kUserEventMax + 1] = {};
  std::memcpy(cleaned, name.data(), std::min(name.size(), kUserEventMax));
  return recstore::clean_text(cleaned, recstore::kCleanCp437, kUserEventMax);
}

void write_event(Encoder& enc, const uint8_t* record, recstore::RecordKind kind, unsigned slot,
                 unsigned level, uint16_t type) {
  const bool is_subject = kind == recstore::RecordKind::Subject;
  const uint8_t* s = is_subject ? recstore::subject_fields::slot(record, slot)
                                : recstore::marriage_fields::slot(record, slot);
  const SlotFields f{recstore::slot_fields::date(s), recstore::slot_fields::date_word(s),
                     recstore::slot_fields::place(s), recstore::slot_fields::source(s)};
  // Only individuals have an adoption status and a sex.
  const uint8_t adoption =
      is_subject ? recstore::subject_fields::status(record, recstore::SubjectStatus::kAdoption)
                 : kNotAdopted;
  const bool female = is_subject && recstore::subject_fields::female(record);

  const EventTag entry = event_tag(type);
  // GEDCOM 5.5.1 has no living mark, no MISC and a certainty only where a
  // source is cited; its events without a tag of their own are EVEN lines.
  const bool gedcom551 = enc.options.gedcom551();
  switch (entry.rule) {
    case R::kNone:
      return;
    case R::kPlain:
    case R::kTemple:
      enc.write_line(level, nullptr, entry.tag, nullptr);
      break;
    case R::kBarMitzvah:
      enc.write_line(level, nullptr, female ? "BASM" : "BARM", nullptr);
      break;
    case R::kLiving:
      if (!gedcom551) enc.write_line(level, nullptr, entry.tag, nullptr);
      if (!holds_data(f)) return;
      enc.write_line(level, nullptr, "RESI", nullptr);
      break;
    case R::kAdoption:
      if (adoption == kAdopted) {
        enc.write_line(level, nullptr, entry.tag, nullptr);
      } else if (adoption == kNotAdopted) {
        // An adoption whose parents are not known: 5.5.1's event says it.
        if (gedcom551) {
          enc.write_line(level, nullptr, entry.tag, nullptr);
        } else {
          enc.write_line(level, nullptr, "MISC", "Adopted");
        }
      } else {
        return;  // fostered or other: written nowhere here
      }
      break;
    case R::kBirthIfData:
      if (!holds_data(f)) return;
      enc.write_line(level, nullptr, entry.tag, nullptr);
      break;
    case R::kUserEvent: {
      const std::string name = user_event_text(enc, type - recstore::event::kUser0);
      if (gedcom551) {
        enc.write_line(level, nullptr, "EVEN", nullptr);
        enc.write_line(level + 1, nullptr, "TYPE", name.c_str());
      } else {
        enc.write_line(level, nullptr, entry.tag, name.c_str());
      }
      break;
    }
  }

  const unsigned detail = level + 1;
  if (f.date_word >= kDatedWord) {
    const YearAlone year_alone =
        enc.options.output_charset == kUtf8 ? YearAlone::kSingle : YearAlone::kDouble;
    const std::string date = date_text(f.date, double_date_limit(enc.store), year_alone);
    if (!date.empty()) enc.write_line(detail, nullptr, "DATE", date.c_str());
  }
  if (f.place != 0) {
    const std::string& place = cached_place_text(enc, f.place);
    const bool temple = entry.rule == R::kTemple && (!gedcom551 || is_temple_code(place));
    enc.write_line(detail, nullptr, temple ? "TEMP" : "PLAC", place.c_str());
  }
  if (f.source != 0) {
    enc.write_line(detail, nullptr, "SOUR", xref_id('S', f.source + 1u).c_str());
  }
  // 5.5.1 keeps a certainty as the confidence of a source citation: an event
  // without a source has none there.
  if (gedcom551 && f.source == 0) return;
  const char quay[2] = {static_cast<char>('0' + recstore::date_sure(f.date)), '\0'};
  enc.write_line(gedcom551 ? detail + 1 : detail, nullptr, "QUAY", quay);
}

}  // namespace records
}  // namespace encoder
