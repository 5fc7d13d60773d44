// INDI records, and the subject phase's entry point.
#include "encoder/records/subjects.h"

#include <array>
#include <cstring>
#include <vector>

#include "encoder/access.h"
#include "encoder/phases.h"
#include "encoder/records/attributes.h"
#include "encoder/records/events.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace encoder {
namespace records {
namespace {

namespace sf = recstore::subject_fields;
using recstore::SubjectStatus;

// name_words[5] of an individual: its occupation.
constexpr unsigned kOccupation = 5;
constexpr const char* kInterest[4] = {nullptr, "LOW", "MEDIUM", "HIGH"};
// The slots that can hold an adoption; a known adoption (or fostering) is
// written under the family's CHIL line instead.
bool adoption_slot(unsigned slot) { return slot == 2 || slot == 4; }

void write_interest(Encoder& enc, const char* tag, uint8_t interest) {
  if (interest != 0) enc.write_line(1, nullptr, tag, kInterest[interest]);
}

// FAMC for the families of the individual's parents, FAMS for those it is a
// spouse in, in family order; at one family FAMC comes first.
void write_family_links(Encoder& enc, uint16_t s, uint16_t father, uint16_t mother) {
  const uint16_t f = valid_parent(enc.store, father);
  const uint16_t m = valid_parent(enc.store, mother);
  const std::vector<uint16_t>& as_child = enc.families.with_pair(f, m);
  const std::vector<uint16_t>& as_spouse = enc.families.with_spouse(s);
  size_t c = 0;
  size_t p = 0;
  while (c < as_child.size() || p < as_spouse.size()) {
    if (p == as_spouse.size() || (c < as_child.size() && as_child[c] <= as_spouse[p])) {
      enc.write_line(1, nullptr, "FAMC", xref_id('F', as_child[c++]).c_str());
    } else {
      enc.write_line(1, nullptr, "FAMS", xref_id('F', as_spouse[p++]).c_str());
    }
  }
}

}  // namespace

void write_individual(Encoder& enc, uint16_t s, const uint8_t* subject) {
  enc.write_line(0, xref_id('R', s).c_str(), "INDI", nullptr);
  const std::string name = name_text(enc, subject, true);
  if (!name.empty()) enc.write_line(1, nullptr, "NAME", name.c_str());

  const uint8_t birth_status = sf::status(subject, SubjectStatus::kBirth);
  // 5.5.1 has a value for an unknown sex; the old dialect writes no line.
  if (birth_status == recstore::kBirthSexUnknown && enc.options.gedcom551()) {
    enc.write_line(1, nullptr, "SEX", "U");
  }
  if (birth_status != recstore::kBirthSexUnknown) {
    const bool female = sf::female(subject);
    enc.write_line(1, nullptr, "SEX", female ? "F" : "M");
    if (birth_status == recstore::kBirthIllegitimate) enc.write_line(1, nullptr, "ILLE", nullptr);
    if (birth_status == recstore::kBirthStillborn) enc.write_line(1, nullptr, "STIL", nullptr);
  }
  const uint16_t source = sf::source(subject);
  if (source != 0) enc.write_line(1, nullptr, "SOUR", xref_id('S', source + 1u).c_str());
  write_change(enc, 1, sf::changed(subject));
  write_record_number(enc, 1, sf::number(subject));

  const std::array<uint16_t, 6> types = recstore::slot_event_types(subject);
  const uint8_t adoption = sf::status(subject, SubjectStatus::kAdoption);
  // GEDCOM 5.5.1 keeps the adoption event with the child, and the family's
  // CHIL line only says how the child belongs to it.
  const bool under_family = adoption != 0 && !(enc.options.gedcom551() && adoption == 1);
  for (unsigned i = 0; i < recstore::subject::kSlotCount; ++i) {
    if (adoption_slot(i) && types[i] == recstore::event::kAdop && under_family) continue;
    write_event(enc, subject, recstore::RecordKind::Subject, i, 1, types[i]);
  }
  write_flags(enc, 1, subject, false);

  if (sf::name_word(subject, kOccupation) != 0) {
    enc.write_line(1, nullptr, "OCCU", word5_text(enc, subject).c_str());
  }
  const std::string refn = refn_text(subject);
  if (!refn.empty()) enc.write_line(1, nullptr, "REFN", refn.c_str());
  write_interest(enc, "ANCI", sf::status(subject, SubjectStatus::kAncestorInterest));
  write_interest(enc, "DESI", sf::status(subject, SubjectStatus::kDescendantInterest));
  write_family_links(enc, s, sf::father(subject), sf::mother(subject));
  enc.text_lines(enc, s, TextLines::kIndividual);
}

}  // namespace records

void write_subject(Encoder& enc, uint16_t s) {
  // Worked on as a copy: writing it fetches other Subjects (the parents'
  // and spouses' tests), which may map another record over this one.
  uint8_t subject[recstore::subject::kSize];
  std::memcpy(subject, subject_ptr(enc.store, s), sizeof subject);
  if (is_title_record(subject)) {
    // GEDCOM 5.5.1 has no title records: the sources that name one carry it.
    if (enc.options.gedcom551()) return;
    records::write_title_record(enc, s, subject);
  } else {
    records::write_individual(enc, s, subject);
  }
}

}  // namespace encoder
