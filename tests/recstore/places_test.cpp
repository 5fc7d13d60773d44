// Place entries: the 16-byte form, first-match interning and chains.
#include "recstore/places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "store_util.h"

namespace recstore {
namespace {

using Chain = std::array<uint16_t, 5>;

class PlacesTest : public ::testing::TestWithParam<bool> {
 protected:
  // Heap pages alone, or emulated expanded memory.
  void SetUp() override { store_test::set_up_store(store, GetParam() ? 64 : 0); }

  uint16_t intern(const char* text, uint16_t link) {
    uint16_t n = 0xFFFF;
    EXPECT_EQ(intern_place(store, text, link, &n), StoreError::kOk) << text;
    return n;
  }
  std::vector<uint8_t> entry(uint16_t n) {
    const uint8_t* p = store.record_ptr(RecordKind::PlaceEntry, n);
    if (p == nullptr) return {};
    return std::vector<uint8_t>(p, p + place::kSize);
  }
  // An entry written directly, as a loaded database (or a damaged one) has it.
  uint16_t add_raw(const char* text, uint16_t link) {
    uint8_t bytes[16] = {};
    std::memcpy(bytes, text, std::min<size_t>(std::strlen(text), 16));
    for (int i = 0; i < 16; ++i) {
      bytes[i] = static_cast<uint8_t>(bytes[i] | (((link >> (15 - i)) & 1) << 7));
    }
    uint16_t n = 0;
    EXPECT_EQ(store.add_record(RecordKind::PlaceEntry, &n), StoreError::kOk);
    std::memcpy(store.record_ptr(RecordKind::PlaceEntry, n), bytes, 16);
    return n;
  }
  uint16_t count() { return store.count(RecordKind::PlaceEntry); }

  RecordStore store;
};

TEST_P(PlacesTest, EntryHoldsTextAndLinkBits) {
  EXPECT_EQ(intern("Mass.", 0), 1);
  EXPECT_EQ(entry(1),
            (std::vector<uint8_t>{'M', 'a', 's', 's', '.', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(intern("Boston", 0x8001), 2);
  std::vector<uint8_t> e = entry(2);
  EXPECT_EQ(e[0], 'B' | 0x80);  // link bit 15
  EXPECT_EQ(e[1], 'o');
  EXPECT_EQ(e[15], 0x80);  // link bit 0, after the text's zeros
  EXPECT_EQ(place_part_text(store, 2), "Boston");
}

TEST_P(PlacesTest, SixteenCharactersLongerTextsAndHighCharacters) {
  // Link 0xFFFF sets the top bit of all sixteen bytes, and the text leaves no room for a NUL, so
  // reading it back has to mask each byte and stop at 16.
  EXPECT_EQ(intern("Sixteen Chars Ok", 0xFFFF), 1);
  std::vector<uint8_t> e = entry(1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(e[i], ("Sixteen Chars Ok"[i]) | 0x80) << i;
  EXPECT_EQ(place_part_text(store, 1), "Sixteen Chars Ok");
  EXPECT_EQ(intern("Sixteen Chars Okay", 0xFFFF), 1);  // only 16 count

  EXPECT_EQ(intern("Z\xFCrich", 0), 2);  // 0xFC AND 0x7F: the link bit stays the link's
  EXPECT_EQ(entry(2)[1], 0x7C);
  // 0xFC AND 0x7F is 0x7C, the code of '|', so both spellings give the same sixteen bytes and
  // share entry 2.
  EXPECT_EQ(intern("Z|rich", 0), 2);
}

TEST_P(PlacesTest, EqualEntriesAreSharedAndLinksTellThemApart) {
  uint16_t mass = intern("Mass.", 0);
  uint16_t boston = intern("Boston", mass);
  EXPECT_EQ(intern("Boston", mass), boston);  // a second event reuses the entries
  EXPECT_EQ(intern("Mass.", 0), mass);
  EXPECT_EQ(count(), 2);
  uint16_t other = intern("Boston", 0);  // same text, another link
  EXPECT_NE(other, boston);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(intern("", 0), 4);  // an empty part is an entry like any other
  EXPECT_EQ(intern("", 0), 4);
}

// These entries bypass intern_place, so its index has to take in records it did not add. Entries 2
// and 3 are identical, and the lower number is the one returned.
TEST_P(PlacesTest, FirstOfEqualLoadedEntriesWins) {
  add_raw("Essex", 0);
  add_raw("Salem", 1);
  add_raw("Salem", 1);
  EXPECT_EQ(intern("Salem", 1), 2);
  EXPECT_EQ(intern("Essex", 0), 1);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(intern("Lynn", 1), 4);
  EXPECT_EQ(intern("Lynn", 1), 4);
}

TEST_P(PlacesTest, ChainFollowsLinksInnermostFirst) {
  // Built from the outermost part inwards, because each entry stores the number of the one around
  // it.
  uint16_t usa = intern("Illinois, USA", 0);
  uint16_t county = intern("Sangamon", usa);
  uint16_t town = intern("Springfield", county);
  EXPECT_EQ(place_chain(store, town), (Chain{town, county, usa, 0, 0}));
  EXPECT_EQ(place_chain(store, usa), (Chain{usa, 0, 0, 0, 0}));
  EXPECT_EQ(place_chain(store, 0), (Chain{0, 0, 0, 0, 0}));
}

TEST_P(PlacesTest, ChainEndsOnLoopsLongChainsAndDanglingLinks) {
  add_raw("A", 2);   // 1 -> 2
  add_raw("B", 1);   // 2 -> 1: a loop
  add_raw("C", 3);   // 3 -> 3: links to itself
  add_raw("D", 99);  // 4 -> a number beyond the count
  // The chain has five places and no loop check shows in the result: a loop just repeats until
  // they are full.
  EXPECT_EQ(place_chain(store, 1), (Chain{1, 2, 1, 2, 1}));
  EXPECT_EQ(place_chain(store, 3), (Chain{3, 3, 3, 3, 3}));
  // The link 99 is beyond the count of 4, so the chain stops there and the rest stays 0.
  EXPECT_EQ(place_chain(store, 4), (Chain{4, 0, 0, 0, 0}));
  EXPECT_EQ(place_chain(store, 5), (Chain{0, 0, 0, 0, 0}));  // n itself does not exist
  EXPECT_EQ(place_part_text(store, 5), "");
  EXPECT_EQ(place_part_text(store, 0), "");

  uint16_t link = 0;
  // Four raw entries exist already, so 'a' to 'g' become 5 to 11, each linked to the one before.
  // The chain from 11 is 11, 10, 9, 8, 7; entries 6 and 5 no longer fit.
  for (int i = 0; i < 7; ++i)
    link = intern(std::string(1, static_cast<char>('a' + i)).c_str(), link);
  Chain seven = place_chain(store, link);
  EXPECT_EQ(seven, (Chain{link, static_cast<uint16_t>(link - 1), static_cast<uint16_t>(link - 2),
                          static_cast<uint16_t>(link - 3), static_cast<uint16_t>(link - 4)}));
}

TEST_P(PlacesTest, ReleasedStoreStartsAfresh) {
  EXPECT_EQ(intern("Boston", 0), 1);
  store.release_store();
  EXPECT_EQ(intern("Salem", 0), 1);
  // An index that outlived the release would still answer 1 here, which is now "Salem".
  EXPECT_EQ(intern("Boston", 0), 2);
}

// Random parts over a few letters with a few links, and between them random
// entries put in as a loaded database has them: every interning gives what
// the plain search gives, the first entry from 1 on equal in all 16 bytes;
// or, when none is, a new entry at the end.
TEST_P(PlacesTest, SameAsSearchingFromTheFirstEntry) {
  std::mt19937 random(1848);
  const char kLetters[] = {'a', 'b', static_cast<char>(0xE2), ','};  // 0xE2 is stored as 'b'
  const uint16_t kLinks[] = {0, 1, 2, 0x8000, 0xFFFF};
  for (int step = 0; step < 4000; ++step) {
    std::string text(random() % 19, ' ');
    for (char& c : text) c = kLetters[random() % 4];
    const uint16_t link = kLinks[random() % 5];
    if (random() % 8 == 0) {
      add_raw(text.c_str(), link);
      continue;
    }
    uint8_t key[place::kSize] = {};
    for (size_t i = 0; i < place::kSize; ++i) {
      if (i < text.size()) key[i] = static_cast<uint8_t>(text[i] & 0x7F);
      key[i] = static_cast<uint8_t>(key[i] | (((link >> (15 - i)) & 1) << 7));
    }
    const uint16_t before = count();
    uint16_t expected = 0;
    for (uint16_t n = 1; n <= before && expected == 0; ++n) {
      if (entry(n) == std::vector<uint8_t>(key, key + place::kSize)) expected = n;
    }
    const uint16_t got = intern(text.c_str(), link);
    ASSERT_EQ(got, expected != 0 ? expected : before + 1) << step << " " << text << " " << link;
    ASSERT_EQ(count(), before + (expected != 0 ? 0 : 1)) << step;
  }
}

INSTANTIATE_TEST_SUITE_P(HeapAndEms, PlacesTest, ::testing::Bool());

}  // namespace
}  // namespace recstore
