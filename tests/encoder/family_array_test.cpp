// The FamilyArray, its two building phases, and the record accessors.
#include "encoder/family_array.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "encoder/access.h"
#include "encoder_util.h"
#include "platform/ems.h"
#include "platform/memory.h"

namespace {

using encoder::FamilyArray;
using Pairs = std::vector<std::pair<uint16_t, uint16_t>>;

// Keeps entry order and duplicates, so comparing the result checks both.
Pairs pairs_of(const FamilyArray& families) {
  Pairs pairs;
  for (uint16_t i = 0; i < families.count(); ++i) {
    pairs.emplace_back(families.entry(i).husband, families.entry(i).wife);
  }
  return pairs;
}

TEST(FamilyArray, LookupsGiveTheEntriesAScanFromZeroFinds) {
  FamilyArray families;
  // The entries get indexes 0 to 5 in this order; (1, 2) stands at 0 and 2, and (2, 1) at 5 is a
  // different pair.
  for (auto [h, w] : Pairs{{1, 2}, {3, 4}, {1, 2}, {0, 5}, {5, 5}, {2, 1}}) {
    ASSERT_TRUE(families.append(h, w));
  }
  EXPECT_EQ(families.count(), 6);
  EXPECT_EQ(families.find(1, 2), 0u);
  EXPECT_EQ(families.find(2, 1), 5u);
  EXPECT_EQ(families.find(0, 5), 3u);
  // Husband and wife are not interchangeable: (0, 5) is entry 3, but (5, 0) is not there.
  EXPECT_EQ(families.find(5, 0), FamilyArray::kNone);
  EXPECT_EQ(families.with_pair(1, 2), (std::vector<uint16_t>{0, 2}));
  EXPECT_TRUE(families.with_pair(4, 3).empty());
  EXPECT_EQ(families.with_spouse(5), (std::vector<uint16_t>{3, 4}));  // 4 only once
  EXPECT_EQ(families.with_spouse(1), (std::vector<uint16_t>{0, 2, 5}));
  // Zero means no spouse, so entry 3, whose husband is 0, is not a match for it.
  EXPECT_TRUE(families.with_spouse(0).empty());
  EXPECT_TRUE(families.with_spouse(9).empty());
}

TEST(FamilyArray, CountStopsAt65535InsteadOfWrapping) {
  FamilyArray families;
  // Every pair comes back every 1000 entries: the first one must be found.
  for (uint32_t i = 0; i < 65535; ++i) {
    // Husbands run from 1 to 1000 and start over, always with wife 0.
    ASSERT_TRUE(families.append(static_cast<uint16_t>(i % 1000 + 1), 0));
  }
  // The count is at the largest 16-bit value; one more entry would wrap it to 0, so the append is
  // refused.
  EXPECT_FALSE(families.append(7, 7));
  EXPECT_EQ(families.count(), 65535);
  EXPECT_EQ(families.find(6, 0), 5u);
  // Husband 6 stands at 5, 1005 and so on up to 65005, which is 5 + 65 * 1000, hence 66 entries.
  EXPECT_EQ(families.with_pair(6, 0).size(), 66u);
  EXPECT_EQ(families.with_pair(6, 0).back(), 65005u);
  EXPECT_EQ(families.entry(65534).husband, 65534 % 1000 + 1);
}

TEST(FamilyArray, RefusedGrowthFallsBackToOneEntryThenStops) {
  FamilyArray families;
  platform::inject_alloc_fault(1);  // the larger step is refused once
  EXPECT_TRUE(families.append(1, 2));
  // Now the refusals go on, so the one-entry fallback fails too, both here and in add_family
  // below.
  platform::inject_alloc_fault(1, true);
  EXPECT_FALSE(families.append(3, 4));
  int code = 0;
  std::string out = encoder_test::stop_output([&] { encoder::add_family(families, 3, 4); }, &code);
  // The fault setting is not tied to the array, so it is cleared here before it can reach later
  // tests.
  platform::inject_alloc_fault(0);
  EXPECT_EQ(out, "\nFatal -- No memory for family array\n\n");
  EXPECT_EQ(code, 4);
  // The refused appends left the existing entry and the count as they were.
  EXPECT_EQ(pairs_of(families), (Pairs{{1, 2}}));
}

// Subjects 1 and 2 marry twice; 6 is not in use; 7 is a title record.
class FamilyPhases : public ::testing::Test {
 protected:
  // Records are numbered in the order they are added, and the parent and spouse arguments refer to
  // those numbers. A record inserted in the middle shifts all that follow; the tests also rely on
  // 11 subjects and 5 marriages, using 12 and 6 as the first numbers out of range.
  void SetUp() override {
    using encoder_test::add_marriage;
    using encoder_test::add_subject;
    encoder_test::set_up_store(store_);
    add_subject(store_, 1);                    // 1 husband
    add_subject(store_, 2);                    // 2 wife
    add_subject(store_, 3, 1, 2);              // 3 child of the couple
    add_subject(store_, 4, 1, 2);              // 4 another child
    add_subject(store_, 5, 1, 6);              // 5 mother not in use: pair (1, 0)
    add_subject(store_, 0);                    // 6 not in use
    encoder_test::add_title(store_, 7, 1, 2);  // 7 title: author/repository are no parents
    add_subject(store_, 8, 2, 1);              // 8 the pair the other way round
    add_subject(store_, 0, 3, 4);              // 9 not in use: no family
    add_subject(store_, 10, 6, 0);             // 10 only an invalid parent: no family
    add_subject(store_, 11, 1, 0);             // 11 pair (1, 0) again

    add_marriage(store_, 1, 1, 2);
    add_marriage(store_, 2, 1, 2);  // the same couple: a second family
    add_marriage(store_, 3, 0, 0);  // no spouse: no family
    add_marriage(store_, 0, 3, 4);  // not in use
    add_marriage(store_, 5, 6, 0);  // stored values, not checked
  }
  recstore::RecordStore store_;
  FamilyArray families_;
};

TEST_F(FamilyPhases, MarriagesThenNewParentPairsInOrder) {
  encoder::add_marriage_families(store_, families_);
  // Marriages are taken as stored: the repeated couple gives two entries, and spouse 6 stays
  // although that subject is not in use.
  EXPECT_EQ(pairs_of(families_), (Pairs{{1, 2}, {1, 2}, {6, 0}}));
  // Must follow the marriages, since a parent pair already in the array adds nothing. Subjects 3
  // and 4 find (1, 2) there; 5 adds (1, 0) because its mother 6 counts as 0; 8 adds (2, 1); 11
  // finds (1, 0) from subject 5.
  encoder::add_parent_families(store_, families_);
  EXPECT_EQ(pairs_of(families_), (Pairs{{1, 2}, {1, 2}, {6, 0}, {1, 0}, {2, 1}}));
}

// Subject 1 has no parents, and a pair of two zeros makes no family.
TEST_F(FamilyPhases, NoMarriagesAndNoParentsGiveNoFamilies) {
  recstore::RecordStore empty;
  encoder_test::set_up_store(empty);
  encoder_test::add_subject(empty, 1);
  encoder::add_marriage_families(empty, families_);
  encoder::add_parent_families(empty, families_);
  EXPECT_EQ(families_.count(), 0);
}

TEST_F(FamilyPhases, ParentAboveTheSubjectCountStops) {
  // This becomes subject 12, so father 40 lies beyond the last record. That is a fatal stop,
  // unlike a parent that exists but is not in use, which counts as 0.
  encoder_test::add_subject(store_, 12, 40, 0);
  int code = 0;
  std::string out =
      encoder_test::stop_output([&] { encoder::add_parent_families(store_, families_); }, &code);
  EXPECT_EQ(out, "\nFatal -- Can't get subject pointer\n\n");
  EXPECT_EQ(code, 4);
}

TEST_F(FamilyPhases, AccessorsAndValidParent) {
  EXPECT_EQ(encoder::valid_parent(store_, 0), 0);
  EXPECT_EQ(encoder::valid_parent(store_, 2), 2);
  // Subject 6 exists but is not in use, so it reads as no parent.
  EXPECT_EQ(encoder::valid_parent(store_, 6), 0);
  EXPECT_TRUE(encoder::is_title_record(encoder::subject_ptr(store_, 7)));
  EXPECT_FALSE(encoder::is_title_record(encoder::subject_ptr(store_, 1)));
  // The accessor hands out unused records as well; whether marriage 4 is in use is a separate
  // question for the caller.
  EXPECT_FALSE(encoder::marriage_in_use(encoder::marriage_ptr(store_, 4)));

  // Each number is one past the last record of its kind; the store has no footnotes, so 1 is
  // already too high.
  const struct {
    std::function<void()> body;
    const char* text;
  } stops[] = {
      {[&] { encoder::subject_ptr(store_, 12); }, "Can't get subject pointer"},
      {[&] { encoder::marriage_ptr(store_, 6); }, "Can't get marriage pointer"},
      {[&] { encoder::footnote_ptr(store_, 1); }, "Can't get footnote pointer"},
      {[&] { encoder::valid_parent(store_, 12); }, "Can't get subject pointer"},
  };
  for (const auto& stop : stops) {
    int code = 0;
    EXPECT_EQ(encoder_test::stop_output(stop.body, &code),
              std::string("\nFatal -- ") + stop.text + "\n\n");
    EXPECT_EQ(code, 4);
  }
}

TEST(Accessors, FailedMappingGivesTheExpandedMemoryText) {
  // The expanded memory setting outlives the store: it is made before detect_ems looks for it, and
  // taken back only after the inner scope has destroyed the store.
  platform::ems::configure_for_test(16);
  {
    recstore::RecordStore store;
    encoder_test::set_up_store(store);
    store.detect_ems();
    ASSERT_TRUE(store.ems_in_use());
    encoder_test::add_subject(store, 1);
    encoder_test::add_marriage(store, 1, 1, 0);
    uint16_t f = 0;
    ASSERT_EQ(store.add_record(recstore::RecordKind::Footnote, &f), recstore::StoreError::kOk);

    const struct {
      std::function<void()> body;
      uint8_t status;
      const char* text;
    } cases[] = {
        {[&] { encoder::subject_ptr(store, 1); }, 0x80, "expanded memory software error"},
        {[&] { encoder::marriage_ptr(store, 1); }, 0x81, "expanded memory hardware error"},
        // Footnotes always have the one text.
        {[&] { encoder::footnote_ptr(store, 1); }, 0x80, "Can't get footnote pointer"},
    };
    for (const auto& c : cases) {
      // Armed anew for each case, so that the mapping done by this one accessor call fails with
      // the given status. Subjects and marriages turn 0x80 into the software text and 0x81 into
      // the hardware text.
      platform::ems::inject_map_failure(1, c.status);
      int code = 0;
      EXPECT_EQ(encoder_test::stop_output(c.body, &code),
                std::string("\nFatal -- ") + c.text + "\n\n");
      EXPECT_EQ(code, 4);
    }
    // Ends the injected failures before the store is released.
    platform::ems::inject_map_failure(0, 0);
    store.release_store();
    // Checked while the store still exists, so it is release_store and not the destructor that
    // must have given the handles back.
    EXPECT_EQ(platform::ems::open_handles(), 0u);
  }
  platform::ems::configure_for_test(0);
}

}  // namespace
