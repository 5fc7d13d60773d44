// The place coder: normalising, splitting from the end into at most four
// parts, sharing entries, parts cut to 16 (message 317), store failures,
// hostile texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coders_host_util.h"
#include "decoder/coders/place_coder.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/format.h"

namespace {

using coders_test::FakeHost;
using coders_test::FatalStop;
using coders_test::StoreFixture;
using decoder::coders::place_code;
using recstore::RecordKind;

struct Entry {
  std::string text;
  uint16_t link = 0;
  bool exists = false;
};

// A PlaceEntry read back by its layout: text in the low 7 bits up to the
// first 0, link in bit 7 of bytes 0-15 (byte 0 the most significant).
Entry read_entry(recstore::RecordStore& store, uint16_t n) {
  Entry e;
  const uint8_t* p = store.record_ptr(RecordKind::PlaceEntry, n);
  if (p == nullptr) return e;
  e.exists = true;
  bool ended = false;
  for (unsigned i = 0; i < recstore::place::kSize; ++i) {
    e.link = static_cast<uint16_t>((e.link << 1) | (p[i] >> 7));
    char c = static_cast<char>(p[i] & 0x7F);
    if (c == 0) ended = true;
    if (!ended) e.text += c;
  }
  return e;
}

// The texts of the chain from entry n, innermost first; "?" marks a link to
// an entry that does not exist.
std::vector<std::string> chain_from(recstore::RecordStore& store, uint16_t n) {
  std::vector<std::string> out;
  while (n != 0 && out.size() < 8) {
    Entry e = read_entry(store, n);
    out.push_back(e.exists ? e.text : "?");
    n = e.exists ? e.link : 0;
  }
  return out;
}

class PlaceCoder : public ::testing::TestWithParam<bool> {
 protected:
  PlaceCoder() : fx_(GetParam()) { subject_ = fx_.add_subject(); }

  uint8_t* slot() { return fx_.subject(subject_) + recstore::subject::slot_offset(2); }
  uint16_t place() { return recstore::get_be16(slot() + recstore::slot::kPlace); }

  std::vector<std::string> chain() { return chain_from(fx_.store, place()); }
  uint16_t entries() { return fx_.store.count(RecordKind::PlaceEntry); }

  void code(const std::string& text) { place_code(host_, fx_.store, slot(), text.c_str()); }

  StoreFixture fx_;
  FakeHost host_;
  uint16_t subject_ = 0;
};

struct PlaceCase {
  const char* text;
  bool initial_caps;
  std::vector<std::string> chain;  // innermost first
  const char* message;             // null: none
};

// The text of message 317, before the place as stored.
#define PART_CUT "317: Placename part cut to 16 letters, kept: "

const PlaceCase kPlaceCases[] = {
    {"Boston", false, {"Boston"}, nullptr},
    {"Boston,  Mass.", false, {"Boston, Mass."}, nullptr},
    {"Boston , Mass.", false, {"Boston, Mass."}, nullptr},
    {"Boston,", false, {"Boston"}, nullptr},
    {"Boston ", false, {"Boston"}, nullptr},
    {" ,, Boston", false, {"Boston"}, nullptr},
    {"Ab,Cd", false, {"Ab, Cd"}, nullptr},
    {"NEW YORK, NEW YORK", true, {"New York", "New York"}, nullptr},
    {"NEW YORK, NEW YORK", false, {"NEW YORK", "NEW YORK"}, nullptr},
    {"mcDONALD", true, {"mcdonald"}, nullptr},
    {"Salem, MA, USA", false, {"Salem, MA, USA"}, nullptr},
    {"Salem, Essex, Mass.", false, {"Salem", "Essex, Mass."}, nullptr},
    {"Springfield, Sangamon, Illinois, USA",
     false,
     {"Springfield", "Sangamon", "Illinois, USA"},
     nullptr},
    {"A, B, C, D, E, F", false, {"A, B, C, D, E, F"}, nullptr},
    {"Abcdefghijklmnop", false, {"Abcdefghijklmnop"}, nullptr},
    {"Aaaaaaaaaa, Bbbbbbbbbb, Cccccccccc, Dddddddddd, Eeeeeeeeee, Ffffffffff",
     false,
     {"Cccccccccc", "Dddddddddd", "Eeeeeeeeee", "Ffffffffff"},
     nullptr},
    // A part longer than 16 characters keeps its first 16 (without a blank at
    // the cut); the more specific parts are coded as usual, and the message
    // names the place as stored.
    {"Massachusetts Bay Colony", false, {"Massachusetts Ba"}, PART_CUT "Massachusetts Ba"},
    {"Abcdefghijklmnopq", false, {"Abcdefghijklmnop"}, PART_CUT "Abcdefghijklmnop"},
    {"Abcdefghijklmno pqr", false, {"Abcdefghijklmno"}, PART_CUT "Abcdefghijklmno"},
    {"Massachusetts Bay Colony, Boston",
     false,
     {"Massachusetts Ba", "Boston"},
     PART_CUT "Massachusetts Ba, Boston"},
    {"San Francisco, San Francisco Co., CA",
     false,
     {"San Francisco", "San Francisco Co", "CA"},
     PART_CUT "San Francisco, San Francisco Co, CA"},
    {"Boston, Massachusetts Bay Colony, America",
     false,
     {"Boston", "Massachusetts Ba", "America"},
     PART_CUT "Boston, Massachusetts Ba, America"},
    {"Mc\x7F"
     "Co",
     false,
     {"Mc@Co"},
     nullptr},
    {"Boston\x01Mass", false, {"Boston"}, nullptr},
    {"", false, {}, nullptr},
    {" , ", false, {}, nullptr},
};

#undef PART_CUT

TEST(PlaceCoderTable, Parts) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(std::string("place \"") + c.text + "\"");
    StoreFixture fx;
    uint16_t s = fx.add_subject();
    FakeHost host;
    host.config.initial_caps = c.initial_caps;
    place_code(host, fx.store, fx.subject(s) + recstore::subject::slot_offset(0), c.text);
    std::vector<std::string> got =
        chain_from(fx.store, recstore::get_be16(fx.subject(s) + recstore::slot::kPlace));
    EXPECT_EQ(c.chain, got);
    // Every part is its own entry here (no text repeats with the same link).
    EXPECT_EQ(c.chain.size(), fx.store.count(RecordKind::PlaceEntry));
    if (c.message == nullptr) {
      EXPECT_TRUE(host.messages.empty());
    } else {
      ASSERT_EQ(1u, host.messages.size());
      EXPECT_EQ(c.message, host.messages[0]);
    }
  }
}

TEST_P(PlaceCoder, EntriesAreShared) {
  code("Boston");
  uint16_t boston = place();
  code("Boston");
  EXPECT_EQ(boston, place());
  EXPECT_EQ(1, entries());

  code("Salem, Essex, Mass.");
  code("Lynn, Essex, Mass.");
  EXPECT_EQ((std::vector<std::string>{"Lynn", "Essex, Mass."}), chain());
  EXPECT_EQ(4, entries());  // Boston, Salem, Essex, Mass., Lynn

  // The same text inside another place is another entry: its link differs.
  code("Boston, Suffolk, Mass.");
  EXPECT_NE(boston, place());
  EXPECT_EQ((std::vector<std::string>{"Boston", "Suffolk, Mass."}), chain());
}

TEST_P(PlaceCoder, OtherSlotFieldsAndEventsStayUntouched) {
  uint8_t* s = fx_.subject(subject_);
  for (unsigned i = 0; i < recstore::subject::kSize; ++i) s[i] = static_cast<uint8_t>(0xA0 + i);
  code("Salem, Essex, Mass.");
  s = fx_.subject(subject_);
  for (unsigned i = 0; i < recstore::subject::kSize; ++i) {
    unsigned place_at = recstore::subject::slot_offset(2) + recstore::slot::kPlace;
    if (i == place_at || i == place_at + 1) continue;
    EXPECT_EQ(static_cast<uint8_t>(0xA0 + i), s[i]) << i;
  }
  EXPECT_EQ((std::vector<std::string>{"Salem", "Essex, Mass."}), chain());
}

TEST_P(PlaceCoder, LongTextsAreCutAtEightyFiveCharacters) {
  code(std::string(300, 'x'));
  ASSERT_EQ(1u, host_.messages.size());
  EXPECT_EQ("317: Placename part cut to 16 letters, kept: " + std::string(16, 'x'),
            host_.messages[0]);
  EXPECT_EQ((std::vector<std::string>{std::string(16, 'x')}), chain());

  // At 84 characters a separator and a letter still go in (87); the rest
  // of the text and the parts beyond four are dropped.
  std::string text = "Abcdefghijklmn";
  for (int k = 0; k < 5; ++k) text += ", Abcdefghijkl";
  text += ", Zzzz, Yyyy";
  host_.messages.clear();
  code(text);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(
      (std::vector<std::string>{"Abcdefghijkl", "Abcdefghijkl", "Abcdefghijkl", "Abcdefghijkl, Z"}),
      chain());
}

TEST_P(PlaceCoder, BytesOfAnyValueAreSafe) {
  for (int b = 2; b < 256; ++b) {
    const char c = static_cast<char>(b);
    for (const std::string& text :
         {std::string(100, c), std::string(3, c) + ", " + std::string(20, c) + " ,x",
          "A" + std::string(1, c) + "B, " + std::string(1, c) + ", C"}) {
      host_.messages.clear();
      code(text);
      for (const std::string& part : chain()) EXPECT_LE(part.size(), 16u);
      EXPECT_LE(chain().size(), 4u);
    }
  }
}

TEST(PlaceCoderStore, FailureIsAFatalStop) {
  StoreFixture fx;
  uint16_t s = fx.add_subject();
  FakeHost host;
  platform::inject_alloc_fault(1, /*persist=*/true);
  try {
    place_code(host, fx.store, fx.subject(s), "Boston");
    platform::inject_alloc_fault(0);
    FAIL() << "no fatal stop";
  } catch (const FatalStop& stop) {
    platform::inject_alloc_fault(0);
    EXPECT_EQ(stop.code, recstore::StoreError::kInsufficientMemory);
  }
}

INSTANTIATE_TEST_SUITE_P(HeapAndEms, PlaceCoder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Ems" : "Heap";
                         });

}  // namespace
