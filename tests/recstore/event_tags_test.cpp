// The tag that names each EventType, and the user events.
#include "recstore/event_tags.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(EventTags, EveryTypeItsTag) {
  // Several types share a tag, such as 4 and 5 with BIRT or 16 and 24 with DIV, so a tag does not
  // lead back to a single type.
  const std::map<uint16_t, std::string> tags = {
      {1, "ADOP"},  {2, "ANUL"},  {3, "BAPM"},  {4, "BIRT"},  {5, "BIRT"},  {6, "BAPL"},
      {7, "BURI"},  {8, "BARM"},  {9, "CENS"},  {10, "CHR"},  {11, "CONF"}, {12, "FCOM"},
      {13, "DEAT"}, {14, "DEAT"}, {15, "DIVF"}, {16, "DIV"},  {17, "EMPL"}, {18, "ENGA"},
      {19, "ENDL"}, {24, "DIV"},  {25, "GRAD"}, {26, "IMMI"}, {27, "MARR"}, {28, "MARR"},
      {29, "MARB"}, {30, "MARC"}, {31, "MARL"}, {32, "PASL"}, {33, "PROB"}, {34, "LVG"},
      {35, "RETI"}, {36, "SLGC"}, {37, "MARS"}, {38, "SLGS"}, {45, "BIC"},
  };
  // 0, 20 to 23, the user events and everything above 45 have none.
  for (unsigned type = 0; type <= 0xFFFF; ++type) {
    const char* tag = recstore::event_type_tag(static_cast<uint16_t>(type));
    auto it = tags.find(static_cast<uint16_t>(type));
    if (it == tags.end()) {
      EXPECT_EQ(tag, nullptr) << type;
    } else {
      // ASSERT stops here on null, which the string comparison below could not take.
      ASSERT_NE(tag, nullptr) << type;
      EXPECT_EQ(tag, it->second) << type;
    }
  }
}

TEST(EventTags, UserEventsAreThirtyNineToFortyFour) {
  for (unsigned type = 0; type <= 0xFFFF; ++type) {
    // Both neighbours, 38 and 45, have fixed tags.
    EXPECT_EQ(recstore::is_user_event(static_cast<uint16_t>(type)), type >= 39 && type <= 44)
        << type;
  }
}

}  // namespace
