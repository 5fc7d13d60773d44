#include "encoder/records/families.h"

#include <array>
#include <cstring>

#include "encoder/access.h"
#include "encoder/phases.h"
#include "encoder/records/attributes.h"
#include "encoder/records/events.h"
#include "encoder/stop.h"
#include "platform/dcheck.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace encoder {
namespace records {
namespace {

// children() returns a reference, so a couple without children needs an empty list that outlives
// the call.
const std::vector<ChildEntry> kNoChildren;

// GEDCOM 5.5.1 has no lines under CHIL; today's readers take the child's
// relation to each parent from _FREL and _MREL (user tags, which 5.5.1
// allows), while the adoption event stays in the child's INDI record.
void write_child_relation(Encoder& enc, const FamilyEntry& family, const char* relation) {
  if (family.husband != 0) enc.write_line(2, nullptr, "_FREL", relation);
  if (family.wife != 0) enc.write_line(2, nullptr, "_MREL", relation);
}

// Under a CHIL line: an adoption with its event (slot 2, else slot 4) or a
// bare ADOP, or a bare FOST.
void write_adoption(Encoder& enc, const FamilyEntry& family, uint16_t child) {
  uint8_t subject[recstore::subject::kSize];
  std::memcpy(subject, subject_ptr(enc.store, child), sizeof subject);
  const uint8_t status =
      recstore::subject_fields::status(subject, recstore::SubjectStatus::kAdoption);
  if (enc.options.gedcom551()) {
    if (status == recstore::kAdopted) write_child_relation(enc, family, "adopted");
    if (status == recstore::kFostered) write_child_relation(enc, family, "foster");
    return;
  }
  if (status == recstore::kAdopted) {
    const std::array<uint16_t, 6> types = recstore::slot_event_types(subject);
    if (types[2] == recstore::event::kAdop) {
      write_event(enc, subject, recstore::RecordKind::Subject, 2, 2, types[2]);
    } else if (types[4] == recstore::event::kAdop) {
      write_event(enc, subject, recstore::RecordKind::Subject, 4, 2, types[4]);
    } else {
      enc.write_line(2, nullptr, "ADOP", nullptr);
    }
  } else if (status == recstore::kFostered) {
    enc.write_line(2, nullptr, "FOST", nullptr);
  }
}

void write_marriage_details(Encoder& enc, uint16_t m) {
  uint8_t marriage[recstore::marriage::kSize];
  std::memcpy(marriage, marriage_ptr(enc.store, m), sizeof marriage);
  const uint16_t source = recstore::marriage_fields::source(marriage);
  if (source != 0) enc.write_line(1, nullptr, "SOUR", xref_id('S', source + 1u).c_str());
  write_change(enc, 1, recstore::marriage_fields::changed(marriage));
  write_record_number(enc, 1, recstore::marriage_fields::number(marriage));
  const std::array<uint16_t, 3> types = recstore::marriage_event_types(marriage);
  for (unsigned i = 0; i < recstore::marriage::kSlotCount; ++i) {
    write_event(enc, marriage, recstore::RecordKind::Marriage, i, 1, types[i]);
  }
  write_flags(enc, 1, marriage, true);
}

}  // namespace

void FamilyLookups::build(Encoder& enc) {
  ORV_DCHECK(enc.store.header_size() != 0);  // the store is set up for the file's version
  marriages_.clear();
  children_.clear();
  // 32-bit counters: a count of 65535 must end the loops.
  const uint32_t marriages = enc.store.count(recstore::RecordKind::Marriage);
  for (uint32_t m = 1; m <= marriages; ++m) {
    check_interrupt();
    const uint8_t* marriage = marriage_ptr(enc.store, static_cast<uint16_t>(m));
    if (!marriage_in_use(marriage)) continue;
    // The first one holding the couple is kept.
    marriages_.emplace(key(recstore::marriage_fields::husband(marriage),
                           recstore::marriage_fields::wife(marriage)),
                       static_cast<uint16_t>(m));
  }
  const uint32_t subjects = enc.store.count(recstore::RecordKind::Subject);
  for (uint32_t c = 1; c <= subjects; ++c) {
    check_interrupt();
    const uint8_t* subject = subject_ptr(enc.store, static_cast<uint16_t>(c));
    if (!subject_in_use(subject) || is_title_record(subject)) continue;
    const uint8_t* birth = recstore::slot_fields::date(recstore::subject_fields::slot(subject, 0));
    ChildEntry entry{static_cast<uint16_t>(c),
                     {birth[0], birth[1], birth[2]},
                     recstore::subject_fields::number(subject)};
    const uint16_t father = recstore::subject_fields::father(subject);
    const uint16_t mother = recstore::subject_fields::mother(subject);
    // valid_parent fetches the parents, which may map them over this child.
    const uint16_t fa = valid_parent(enc.store, father);
    const uint16_t mo = valid_parent(enc.store, mother);
    // No family holds the pair (0, 0): neither family phase adds it.
    if (fa == 0 && mo == 0) continue;
    children_[key(fa, mo)].push_back(entry);
  }
}

// Record numbers start at 1, which leaves 0 free to mean that no marriage was found.
uint16_t FamilyLookups::first_marriage(uint16_t h, uint16_t w) const {
  auto it = marriages_.find(key(h, w));
  return it == marriages_.end() ? 0 : it->second;
}

// The reference points into the map or to the shared empty list; the next build() ends the life of
// the former.
const std::vector<ChildEntry>& FamilyLookups::children(uint16_t h, uint16_t w) const {
  auto it = children_.find(key(h, w));
  return it == children_.end() ? kNoChildren : it->second;
}

void write_family(Encoder& enc, const FamilyLookups& lookups, uint16_t l) {
  const FamilyEntry family = enc.families.entry(l);
  enc.write_line(0, xref_id('F', l).c_str(), "FAM", nullptr);
  // The stored spouse numbers, not only valid ones: a family made from a
  // Marriage names its spouses as that Marriage does.
  const uint16_t m = lookups.first_marriage(family.husband, family.wife);
  if (m != 0) write_marriage_details(enc, m);
  if (family.husband != 0) {
    enc.write_line(1, nullptr, "HUSB", xref_id('R', family.husband).c_str());
  }
  if (family.wife != 0) enc.write_line(1, nullptr, "WIFE", xref_id('R', family.wife).c_str());

  std::vector<ChildEntry> children = lookups.children(family.husband, family.wife);
  sort_children(children);
  for (const ChildEntry& child : children) {
    enc.write_line(1, nullptr, "CHIL", xref_id('R', child.subject).c_str());
    write_adoption(enc, family, child.subject);
  }
}

}  // namespace records

}  // namespace encoder
