// One event slot of an individual or a family as GEDCOM: the event line
// chosen by the slot's EventType, then DATE, PLAC (TEMP for the temple
// ordinances), SOUR and QUAY one level deeper. In GEDCOM 5.5.1 (/CU) QUAY
// stands under SOUR and only there, no LVG line comes before RESI, a user
// event is EVEN with TYPE and an adoption whose parents are unknown is ADOP.
#pragma once

#include <cstdint>
#include <string>

#include "encoder/context.h"
#include "recstore/format.h"

namespace encoder {
namespace records {

// How an EventType is written.
enum class EventRule : uint8_t {
  kNone,         // no line at all, not even QUAY
  kPlain,        // the tag
  kTemple,       // the tag; the place as TEMP
  kAdoption,     // by adoption_status: 1 ADOP, 0 MISC "Adopted", 2 and 3 nothing
  kBirthIfData,  // BIRT only when the slot holds data
  kBarMitzvah,   // BASM for a female, else BARM
  kLiving,       // LVG always; RESI and its details only when the slot holds data
  kUserEvent,    // MISC with the user event's name
};

struct EventTag {
  const char* tag;
  EventRule rule;
};

// The line an EventType gives, with its rule: kNone for the types without
// one (0, 20 to 23, and every type above 44).
EventTag event_tag(uint16_t type);

// Writes slot `slot` of `record` at `level` as EventType `type`. `record`
// is a Subject (kind Subject: slots 0-5; its adoption_status and sex choose
// some lines) or a Marriage (slots 0-2). It may be a copy; only PlaceEntry
// records are fetched.
void write_event(Encoder& enc, const uint8_t* record, recstore::RecordKind kind, unsigned slot,
                 unsigned level, uint16_t type);

// The text of user event k (0-5): its name up to the first '$', cleaned.
std::string user_event_text(const Encoder& enc, unsigned k);

}  // namespace records
}  // namespace encoder
