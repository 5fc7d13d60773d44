// Claiming event slots on bare records: the order in which an EventType's
// candidate slots are tried, what makes a slot free, and the kind code that a
// claim leaves (read back through the layout's own decoding of slot kinds).
#include "decoder/tags/event_slots.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "recstore/dbfile.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

namespace fmt = recstore;
using decoder::marriage_slot;
using decoder::subject_slot;

// One claim: the EventType asked for and the slot it must get (-1: none).
struct Claim {
  uint16_t type;
  int slot;
};

struct SlotCase {
  const char* what;
  bool living_mark;  // slot 1 starts with the living mark (code 0) of an LVG line
  std::vector<Claim> claims;
};

// Every handler writes the certainty right after a claim, which is what makes
// a claimed slot 0 taken; the tests do the same.
void write_sure(uint8_t* record, unsigned slot_offset) { record[slot_offset + 2] = 0x08; }

TEST(EventSlots, SubjectClaimSequences) {
  const SlotCase cases[] = {
      {"two births, then a third", false, {{4, 0}, {4, -1}, {5, 2}, {5, -1}}},
      {"christening before birth", false, {{10, 0}, {4, -1}, {5, 2}}},
      {"christenings after a birth", false, {{4, 0}, {10, 2}, {10, 3}, {10, -1}}},
      {"living mark, then death", true, {{14, -1}, {13, 3}, {34, -1}}},
      {"death, then residence", false, {{14, 1}, {34, -1}}},
      {"four burials", false, {{7, 1}, {7, 3}, {7, 4}, {7, -1}}},
      {"four censuses", false, {{9, 3}, {9, 4}, {9, 5}, {9, -1}}},
      {"born in the covenant, then sealing", false, {{36, 5}, {36, -1}}},
      {"adoptions", false, {{1, 2}, {1, 4}, {1, -1}}},
      {"one slot each",
       false,
       {{3, 2}, {6, 3}, {19, 4}, {26, 5}, {11, -1}, {12, -1}, {32, -1}, {33, -1}}},
      {"types without a row", false, {{0, -1}, {2, -1}, {20, -1}, {39, -1}, {45, -1}}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t subject[fmt::subject::kSize];
    fmt::init_subject(subject);
    if (c.living_mark) fmt::set_subject_slot_code(subject, 1, 0);
    std::array<uint16_t, 6> expected = fmt::slot_event_types(subject);
    for (const Claim& claim : c.claims) {
      SCOPED_TRACE(claim.type);
      ASSERT_EQ(subject_slot(claim.type, subject), claim.slot);
      if (claim.slot < 0) continue;
      write_sure(subject, fmt::subject::slot_offset(claim.slot));
      expected[claim.slot] = claim.type;
    }
    EXPECT_EQ(fmt::slot_event_types(subject), expected);
  }
}

TEST(EventSlots, MarriageClaimSequences) {
  const SlotCase cases[] = {
      {"two marriages, then a third", false, {{27, 0}, {27, -1}, {28, 2}, {28, -1}}},
      {"licence before marriage", false, {{31, 0}, {27, -1}, {31, 1}, {31, -1}}},
      {"census of a family", false, {{9, 1}, {9, -1}}},
      {"annulments", false, {{2, 1}, {2, 2}, {2, -1}}},
      {"divorce, divorce filed, then engagement", false, {{16, 1}, {15, 2}, {18, -1}}},
      {"types without a row", false, {{4, -1}, {24, -1}, {43, -1}}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t marriage[fmt::marriage::kSize];
    fmt::init_marriage(marriage);
    std::array<uint16_t, 3> expected = fmt::marriage_event_types(marriage);
    for (const Claim& claim : c.claims) {
      SCOPED_TRACE(claim.type);
      ASSERT_EQ(marriage_slot(claim.type, marriage), claim.slot);
      if (claim.slot < 0) continue;
      write_sure(marriage, fmt::marriage::slot_offset(claim.slot));
      expected[claim.slot] = claim.type;
    }
    EXPECT_EQ(fmt::marriage_event_types(marriage), expected);
  }
}

// Slot 0 has no unassigned code: its date and place bytes decide, the
// no-date marker and the source do not.
TEST(EventSlots, SlotZeroIsFreeWhileItHoldsNoDateOrPlace) {
  struct Fill {
    const char* what;
    unsigned byte;
    uint8_t value;
    bool free;
  };
  const Fill fills[] = {
      {"the no-date marker", 1, 0x18, true}, {"a source", 5, 0x01, true},
      {"a source, low byte", 6, 0x01, true}, {"a year", 0, 0x01, false},
      {"a day bit", 1, 0x19, false},         {"a certainty", 2, 0x04, false},
      {"a place", 3, 0x01, false},           {"a place, low byte", 4, 0x01, false},
  };
  for (const Fill& f : fills) {
    SCOPED_TRACE(f.what);
    uint8_t subject[fmt::subject::kSize];
    fmt::init_subject(subject);
    subject[f.byte] = f.value;
    EXPECT_EQ(subject_slot(4, subject), f.free ? 0 : -1);
    uint8_t marriage[fmt::marriage::kSize];
    fmt::init_marriage(marriage);
    marriage[f.byte] = f.value;
    EXPECT_EQ(marriage_slot(27, marriage), f.free ? 0 : -1);
  }
  // A christening's mark keeps slot 0 taken even with nothing in it; the
  // certainty cleared again (QUAY 0) frees a birth's slot 0.
  uint8_t subject[fmt::subject::kSize];
  fmt::init_subject(subject);
  ASSERT_EQ(subject_slot(10, subject), 0);
  EXPECT_EQ(subject_slot(4, subject), -1);
  fmt::init_subject(subject);
  ASSERT_EQ(subject_slot(4, subject), 0);
  write_sure(subject, 0);
  EXPECT_EQ(subject_slot(4, subject), -1);
  subject[2] = 0;
  EXPECT_EQ(subject_slot(4, subject), 0);
}

TEST(EventSlots, BareLivingMark) {
  uint8_t subject[fmt::subject::kSize];
  fmt::init_subject(subject);
  EXPECT_FALSE(decoder::holds_bare_living_mark(subject));  // slot 1 unassigned
  fmt::set_subject_slot_code(subject, 1, 0);
  EXPECT_TRUE(decoder::holds_bare_living_mark(subject));
  // Anything in the slot (a residence's certainty, a place, a source) means a
  // residence holds it.
  for (unsigned byte = 0; byte < fmt::slot::kSize; ++byte) {
    SCOPED_TRACE(byte);
    uint8_t copy[fmt::subject::kSize];
    std::memcpy(copy, subject, sizeof copy);
    copy[fmt::subject::slot_offset(1) + byte] = 0x04;
    EXPECT_FALSE(decoder::holds_bare_living_mark(copy));
  }
  fmt::set_subject_slot_code(subject, 1, 1);  // a death
  EXPECT_FALSE(decoder::holds_bare_living_mark(subject));
}

}  // namespace
}  // namespace decoder_test
