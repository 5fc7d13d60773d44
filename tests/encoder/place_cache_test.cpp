// Places are formed once per run and then taken from the run's cache; in
// expanded memory, where a page mapping can fail once, every event reads its
// place afresh.
#include <gtest/gtest.h>

#include <string>

#include "encoder/records/event_text.h"
#include "platform/ems.h"
#include "records_util.h"

namespace {

using encoder::records::cached_place_text;
using encoder::records::place_text;

class PlaceCache : public records_test::RecordsTest {
 protected:
  void TearDown() override {
    platform::ems::inject_map_failure(0, 0);
    RecordsTest::TearDown();
  }
};

TEST_F(PlaceCache, EveryPlaceAsFormedAfresh) {
  const uint16_t salem = place({"Salem", "Essex, Mass."});
  const uint16_t paris = place({"Par@is", "France"});
  const uint16_t inner = place({"A", "B", "C", "D", "E"});
  // Out of order, again and again, and numbers that name no entry.
  for (const uint16_t n : {paris, salem, inner, paris, uint16_t(900), salem, uint16_t(1)}) {
    EXPECT_EQ(cached_place_text(enc_, n), place_text(store(), n)) << n;
  }
  EXPECT_EQ(cached_place_text(enc_, salem), "Salem, Essex, Mass.");
  EXPECT_EQ(cached_place_text(enc_, 900), "");
}

TEST_F(PlaceCache, AFailedMappingInExpandedMemoryIsNotKept) {
  use_ems();
  const uint16_t salem = place({"Salem", "Essex, Mass."});
  platform::ems::inject_map_failure(1, 0x80);
  EXPECT_EQ(cached_place_text(enc_, salem), "");
  EXPECT_EQ(cached_place_text(enc_, salem), "Salem, Essex, Mass.");
}

}  // namespace
