/*
 * Turns an EventType number into its GEDCOM tag by direct table lookup; types can share a tag, as
 * 4 and 5 both give BIRT, so a tag does not always lead back to one type.
 */
#include "recstore/event_tags.h"

namespace recstore {
namespace {

// By EventType, 0 to 45; null where the type has no tag.
constexpr const char* kEventTypeTags[kLastEventType + 1] = {
    nullptr, "ADOP",  "ANUL",  "BAPM",  "BIRT",  "BIRT", "BAPL", "BURI", "BARM", "CENS",
    "CHR",   "CONF",  "FCOM",  "DEAT",  "DEAT",  "DIVF", "DIV",  "EMPL", "ENGA", "ENDL",
    nullptr, nullptr, nullptr, nullptr, "DIV",   "GRAD", "IMMI", "MARR", "MARR", "MARB",
    "MARC",  "MARL",  "PASL",  "PROB",  "LVG",   "RETI", "SLGC", "MARS", "SLGS", nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, "BIC",
};

}  // namespace

const char* event_type_tag(uint16_t type) {
  return type <= kLastEventType ? kEventTypeTags[type] : nullptr;
}

}  // namespace recstore
