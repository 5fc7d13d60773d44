// The ways an event line is stored. Every event tag's handler is one of a few
// forms: it checks its parent, claims a slot for its EventType in the parent's
// Subject or in the family's Marriage, writes the default certainty into the
// slot, and opens the event (pending kind IndividualEvent or FamilyEvent with
// the slot) for the DATE, PLAC, TEMP, QUAY and SOUR lines below it.
//
// A parent whose record does not exist (an individual context left by an
// unresolved pointer, a family without a Marriage) never reaches the record
// store: the event is dropped and nothing is opened.
#pragma once

#include <cstdint>
#include <optional>

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/tags/tag_table.h"

namespace decoder {
namespace events {

struct EventRule {
  uint16_t types[2];                   // EventTypes tried in turn; 0 ends the list
  std::optional<msg::Id> no_slot;      // reported with the tag when no slot is free; none: silent
  std::optional<msg::Id> non_married;  // family forms: reported with the tag when there is no
                                       // Marriage
};

// Individual forms; each first checks that the parent is an individual.
// dated: the value is the date, and text after it the place.
void dated_event(Decoder& d, const EventRule& rule);
// plain: the line takes no value (300 otherwise). True when the event was
// opened.
bool plain_event(Decoder& d, const EventRule& rule);
// A residence: a bare living mark in slot 1 gives way to it first.
void residence_event(Decoder& d, const EventRule& rule);
// Born in the covenant: the slot's date becomes the status date BIC.
void covenant_event(Decoder& d, const EventRule& rule);

// Family forms; each checks that the parent is a family and that the family
// has a Marriage.
enum class FamilyForm {
  Plain,     // no value (300 otherwise)
  Marriage,  // the value is not read
  Dated,     // the value is the date, and text after it the place
};
void family_event(Decoder& d, FamilyForm form, const EventRule& rule);

// The event slot that `entry` (the parent of a DATE, PLAC or QUAY line)
// opened: its Subject's slot for IndividualEvent, its family's Marriage's for
// FamilyEvent. Null for every other kind, and where record or slot name
// nothing that exists.
uint8_t* opened_slot(Decoder& d, const LevelEntry& entry);

// Pass 1's rehearsal: claims in `record`, a scratch Subject (a scratch
// Marriage when `family`), the slot that a line of the old dialect with this
// handler claims in pass 3 directly below such a record, and marks it taken
// as pass 3 does. Lines of other handlers change nothing.
void rehearse_event(TagHandler handler, bool family, uint8_t* record);

}  // namespace events
}  // namespace decoder
