// The GEDCOM tag that names each EventType.
#pragma once

#include <cstdint>

#include "recstore/format.h"

namespace recstore {

// The last EventType there is (45, BIC).
constexpr uint16_t kLastEventType = event::kBic;

// The six user events, EventTypes 39 to 44: type 39 + k is named by entry k
// of the header's user_events, not by a tag of its own.
constexpr bool is_user_event(uint16_t type) {
  return type >= event::kUser0 && type < event::kUser0 + header::kUserEventCount;
}

// The tag of EventType `type` (8 is BARM, which a woman's record writes as
// BASM); null for the user events and for the types that have none: 0, 20 to
// 23 and every type above 45.
const char* event_type_tag(uint16_t type);

}  // namespace recstore
