// The XrefTable's storage and find_xref's results and messages.
#include "decoder/xref_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/reader.h"
#include "decoder/xref.h"
#include "decoder_fixture_util.h"
#include "platform/memory.h"
#include "recstore/coding.h"

namespace decoder_test {
namespace {

using decoder::kNoRecord;
using decoder::XrefAddResult;
using decoder::XrefKind;
using decoder::XrefTable;

TEST(XrefTable, KeysAreKeptWholeAndCompareExactly) {
  XrefTable t;
  const std::string longest(decoder::kXrefIdMax, 'L');
  ASSERT_EQ(t.add(XrefKind::Indi, "ABCDEFGHIJ", 1), XrefAddResult::Added);
  ASSERT_EQ(t.add(XrefKind::Indi, "i1", 2), XrefAddResult::Added);
  ASSERT_EQ(t.add(XrefKind::Indi, "I1", 3), XrefAddResult::Added);
  ASSERT_EQ(t.add(XrefKind::Indi, "ABCDEFGH", 4), XrefAddResult::Added);
  ASSERT_EQ(t.add(XrefKind::Indi, longest + "beyond", 5), XrefAddResult::Added);
  EXPECT_EQ(t.find(XrefKind::Indi, "ABCDEFGHIJ"), 0);
  EXPECT_EQ(t.find(XrefKind::Indi, "ABCDEFGH"), 3);
  EXPECT_EQ(t.find(XrefKind::Indi, "ABCDEFGHI"), -1);
  EXPECT_EQ(t.find(XrefKind::Indi, "ABCDEFGHIJK"), -1);
  EXPECT_EQ(t.find(XrefKind::Indi, "abcdefghij"), -1);
  EXPECT_EQ(t.find(XrefKind::Indi, "i1"), 1);
  EXPECT_EQ(t.find(XrefKind::Indi, "I1"), 2);
  EXPECT_EQ(t.find(XrefKind::Indi, std::string("I1\0x", 4)), 2);  // up to the NUL
  EXPECT_EQ(t.find(XrefKind::Fam, "I1"), -1);                     // kinds are separate
  // Beyond the limit characters are dropped, in adding and in finding.
  EXPECT_EQ(t.find(XrefKind::Indi, longest), 4);
  EXPECT_EQ(t.find(XrefKind::Indi, longest + "other"), 4);
  EXPECT_EQ(t.find(XrefKind::Indi, longest.c_str()), 4);
  EXPECT_EQ(t.find(XrefKind::Indi, longest.substr(1)), -1);
  EXPECT_STREQ(t.identifier(XrefKind::Indi, 0), "ABCDEFGHIJ");
  EXPECT_EQ(t.identifier(XrefKind::Indi, 4), longest);
  EXPECT_EQ(t.count(XrefKind::Indi), 5);
  // Entries are 11 bytes: an identifier of up to 8 characters and its NUL in
  // 9, the value LE16 at 9.
  const uint8_t* e = t.entry(XrefKind::Indi, 2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e), 9), std::string("I1\0\0\0\0\0\0\0", 9));
  EXPECT_EQ(recstore::get_le16(e + decoder::xref_entry_layout::kValue), 3);
  e = t.entry(XrefKind::Indi, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e), 9), std::string("ABCDEFGH\0", 9));
  EXPECT_EQ(recstore::get_le16(t.entry(XrefKind::Indi, 0) + decoder::xref_entry_layout::kValue), 1);
  EXPECT_EQ(t.entry(XrefKind::Indi, 5), nullptr);
  EXPECT_EQ(t.value(XrefKind::Indi, 5), kNoRecord);
}

TEST(XrefTable, LongIdentifierTextsStayWhereTheyAre) {
  // The listing and the messages hold identifier() texts while more are
  // added.
  XrefTable t;
  ASSERT_EQ(t.add(XrefKind::Indi, "I152733931767", 1), XrefAddResult::Added);
  const char* first = t.identifier(XrefKind::Indi, 0);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(t.add(XrefKind::Indi, "I1527339317" + std::to_string(100 + i), 2),
              XrefAddResult::Added);
  }
  EXPECT_EQ(t.identifier(XrefKind::Indi, 0), first);
  EXPECT_STREQ(first, "I152733931767");
  EXPECT_EQ(t.find(XrefKind::Indi, "I15273393173099"), 3000);
}

TEST(XrefTable, FirstRegisteredEntryWins) {
  // The passes never register a duplicate, but the index must still give
  // what a search from entry 0 gives.
  XrefTable t;
  ASSERT_EQ(t.add(XrefKind::Sour, "S1", 10), XrefAddResult::Added);
  ASSERT_EQ(t.add(XrefKind::Sour, "S1", 20), XrefAddResult::Added);
  EXPECT_EQ(t.find(XrefKind::Sour, "S1"), 0);
  t.set_value(XrefKind::Sour, 0, 11);
  EXPECT_EQ(t.value(XrefKind::Sour, t.find(XrefKind::Sour, "S1")), 11);
}

TEST(XrefTable, IndexAgreesWithASearchFromEntryZero) {
  // Many identifiers (the index grows several times), with duplicates, high
  // bytes and an empty one; every lookup must equal the linear search.
  XrefTable t;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  std::vector<std::string> ids;
  for (int i = 0; i < 5000; ++i) {
    std::string id;
    // Lengths on both sides of the 8 kept in an entry and the 16 of the
    // short-key index.
    const int length = static_cast<int>(next() % 30);
    for (int k = 0; k < length; ++k) id.push_back(static_cast<char>(1 + (next() >> 8) % 255));
    if (i % 7 == 3 && !ids.empty()) id = ids[next() % ids.size()];
    ids.push_back(id);
    ASSERT_EQ(t.add(XrefKind::Indi, id, static_cast<uint16_t>(i)), XrefAddResult::Added);
  }
  ids.push_back("never added");
  for (const std::string& id : ids) {
    int32_t expected = -1;
    for (uint16_t n = 0; n < t.count(XrefKind::Indi); ++n) {
      if (t.identifier(XrefKind::Indi, n) == decoder::xref_key(id)) {
        expected = n;
        break;
      }
    }
    EXPECT_EQ(t.find(XrefKind::Indi, id), expected) << id;
    EXPECT_EQ(t.find(XrefKind::Indi, id.c_str()), expected) << id;
  }
}

TEST(XrefTable, BlocksOfPageSizeOverEleven) {
  for (uint16_t page : {uint16_t{8192}, uint16_t{16384}}) {
    XrefTable t;
    t.set_page_size(page);
    EXPECT_EQ(t.per_block(), page == 8192 ? 744 : 1489);
    const unsigned n = 3 * t.per_block() + 5;
    for (unsigned i = 0; i < n; ++i) {
      ASSERT_EQ(t.add(XrefKind::Titl, "T" + std::to_string(i), static_cast<uint16_t>(i)),
                XrefAddResult::Added);
    }
    for (unsigned i : {0u, 743u, 744u, 1488u, 1489u, n - 1}) {
      EXPECT_EQ(t.find(XrefKind::Titl, "T" + std::to_string(i)), static_cast<int32_t>(i));
      EXPECT_EQ(t.value(XrefKind::Titl, static_cast<uint16_t>(i)), i);
    }
    // Within a block the entries lie 11 bytes apart.
    EXPECT_EQ(t.entry(XrefKind::Titl, 1) - t.entry(XrefKind::Titl, 0), 11);
    // The page size is fixed by the first block.
    t.set_page_size(4096);
    EXPECT_EQ(t.per_block(), page == 8192 ? 744 : 1489);
  }
}

TEST(XrefTable, SixtyFiveThousandFiveHundredThirtyFiveEntriesAtMost) {
  XrefTable t;
  for (unsigned i = 0; i < 0xFFFF; ++i) {
    ASSERT_EQ(t.add(XrefKind::Subm, std::to_string(i), 0), XrefAddResult::Added);
  }
  EXPECT_EQ(t.add(XrefKind::Subm, "X", 0), XrefAddResult::Full);
  EXPECT_EQ(t.count(XrefKind::Subm), 0xFFFF);
  EXPECT_EQ(t.find(XrefKind::Subm, "65534"), 65534);
}

TEST(XrefTable, MemoryFailuresLeaveTheTableAsItWas) {
  XrefTable t;
  platform::inject_alloc_fault(1);  // the array of block addresses
  EXPECT_EQ(t.add(XrefKind::Indi, "I1", 1), XrefAddResult::NoNearMemory);
  platform::inject_alloc_fault(2);  // the block itself
  EXPECT_EQ(t.add(XrefKind::Indi, "I1", 1), XrefAddResult::NoFarMemory);
  platform::inject_alloc_fault(0);
  EXPECT_EQ(t.count(XrefKind::Indi), 0);
  EXPECT_EQ(t.find(XrefKind::Indi, "I1"), -1);
  EXPECT_EQ(t.add(XrefKind::Indi, "I1", 1), XrefAddResult::Added);
  EXPECT_EQ(t.find(XrefKind::Indi, "I1"), 0);
}

// find_xref on the tag of a line read from a small file.
class FindXref : public ::testing::Test {
 protected:
  void SetUp() override {
    f.open("1 FAMS @F1@\n0 TRLR\n");
    decoder::read_line(f.d());
    XrefTable& t = f.d().xrefs;
    ASSERT_EQ(t.add(XrefKind::Indi, "I1", 4), XrefAddResult::Added);
    ASSERT_EQ(t.add(XrefKind::Titl, "T1", 9), XrefAddResult::Added);
    ASSERT_EQ(t.add(XrefKind::Titl, "I1", 8), XrefAddResult::Added);
    ASSERT_EQ(t.add(XrefKind::Fam, "F1", kNoRecord), XrefAddResult::Added);
    ASSERT_EQ(t.add(XrefKind::Titl, "F1", kNoRecord), XrefAddResult::Added);
  }
  DecoderFixture f;
};

TEST_F(FindXref, Results) {
  decoder::Decoder& d = f.d();
  struct Case {
    XrefKind kind, second;
    const char* id;
    uint16_t value;
    const char* message;
  };
  const Case cases[] = {
      {XrefKind::Indi, XrefKind::None, "I1", 4, ""},
      {XrefKind::Indi, XrefKind::Titl, "I1", 4, ""},  // the first kind first
      {XrefKind::Indi, XrefKind::Titl, "T1", 9, ""},
      {XrefKind::Titl, XrefKind::Indi, "I1", 8, ""},
      // An identifier whose value is still 0xFFFF is found without a message
      // in the first kind, but counts as unreferenced in the second.
      {XrefKind::Fam, XrefKind::None, "F1", kNoRecord, ""},
      {XrefKind::Indi, XrefKind::Titl, "F1", kNoRecord, "1: Msg: 348: Unreferenced pointer: F1 \n"},
      {XrefKind::Indi, XrefKind::None, "T1", kNoRecord, "1: Msg: 348: Unreferenced pointer: T1 \n"},
      {XrefKind::Indi, XrefKind::None, "i1", kNoRecord, "1: Msg: 348: Unreferenced pointer: i1 \n"},
      {XrefKind::Indi, XrefKind::None, "", kNoRecord,
       "1: Msg: 336: Missing cross reference value. Tag: FAMS \n"},
  };
  std::string expected;
  for (const Case& c : cases) {
    EXPECT_EQ(decoder::find_xref(d, c.kind, c.second, c.id), c.value) << c.id;
    expected += c.message;
    EXPECT_EQ(f.out(), expected) << c.id;
  }
  EXPECT_EQ(decoder::lookup_xref(d, XrefKind::Indi, "I1"), 4);
  EXPECT_EQ(decoder::lookup_xref(d, XrefKind::Indi, "T1"), kNoRecord);
  EXPECT_EQ(f.out(), expected);  // lookup_xref says nothing
}

}  // namespace
}  // namespace decoder_test
