// The paged record store, on heap pages and on the emulated expanded memory
// manager: paging, growth and shrinking, failures, the shared frame page.
#include "recstore/store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ems.h"
#include "platform/memory.h"
#include "recstore/store_error.h"
#include "store_util.h"

namespace {

using recstore::RecordKind;
using recstore::RecordStore;
using recstore::StoreError;
namespace ems = platform::ems;

// The tests drive one RecordStore through its public calls and compare what it returns with page
// tables, handle counts and heap use. Records are numbered from 1, a page holds whole records
// only, and a fetch turns a number into a slot and an offset in that page. StoreTest runs each
// case twice, on 8 KB heap pages and on 16 KB pages of the emulated manager. EmsStoreTest covers
// what only the manager can do, and the plain tests at the end use local stores. Manager, heap cap
// and injected faults are state outside the store, so each user of them must put them back.
constexpr unsigned kEmsPages = 64;

// Writes a pattern that names the record into its first bytes.
void stamp(RecordStore& store, RecordKind kind, uint16_t n) {
  // The pointer is fetched afresh for each record because a later fetch may map another page at
  // the same address. Three bytes are written, so the smallest record of 8 bytes has room: record
  // 300 gets 0x2C, 0x01 and then its kind index. A failed ASSERT leaves only this helper; the
  // calling test goes on.
  uint8_t* r = store.record_ptr(kind, n);
  ASSERT_NE(r, nullptr) << n;
  r[0] = static_cast<uint8_t>(n);
  r[1] = static_cast<uint8_t>(n >> 8);
  r[2] = static_cast<uint8_t>(recstore::kind_index(kind));
}

// Counterpart of stamp. A null pointer counts as a missing stamp, so a failed fetch gives false
// and is not dereferenced. The kind byte catches a page of another kind that holds the same record
// number.
bool has_stamp(RecordStore& store, RecordKind kind, uint16_t n) {
  const uint8_t* r = store.record_ptr(kind, n);
  return r != nullptr && r[0] == static_cast<uint8_t>(n) && r[1] == static_cast<uint8_t>(n >> 8) &&
         r[2] == recstore::kind_index(kind);
}

// Adds records one at a time, so each new page is a separate request and, under the manager, gets
// a handle of its own. Tests that need several pages under one handle use set_count and
// ensure_room instead. It does nothing if the count has already reached n. A failed add returns
// from the helper, which also ends the loop.
void grow_to(RecordStore& store, RecordKind kind, uint16_t n) {
  uint16_t got = 0;
  while (store.count(kind) < n) ASSERT_EQ(store.add_record(kind, &got), recstore::StoreError::kOk);
}

// The parameter picks the memory: true gives the manager 64 pages, false switches it off. A test
// written for both reads ems_on() where the page size or the address of a record makes a
// difference.
class StoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { store_test::set_up_store(store_, GetParam() ? kEmsPages : 0); }
  // Runs before store_ is destroyed, so pages and handles go back while the manager that issued
  // them is still there.
  void TearDown() override { store_test::tear_down_store(store_); }
  bool ems_on() const { return GetParam(); }
  RecordStore store_;
};

TEST_P(StoreTest, PageSizeFollowsTheManager) {
  EXPECT_EQ(store_.ems_in_use(), ems_on());
  EXPECT_EQ(store_.page_size(), ems_on() ? 16384 : 8192);
  // Rows follow kind_index, and the bool picks the column: 0 for heap pages, 1 for expanded
  // memory. Each number is the page size divided by the record size, rounded down: 8192 / 75 gives
  // 109 and 16384 / 33 gives 496.
  const uint16_t per_page[][2] = {{109, 218}, {1024, 2048}, {512, 1024},
                                  {248, 496}, {1024, 2048}, {256, 512}};
  for (RecordKind kind : recstore::kFileOrder) {
    EXPECT_EQ(store_.records_per_page(kind), per_page[recstore::kind_index(kind)][ems_on()]);
  }
}

// Pages appear exactly when a record needs one; the 110th Subject (219th
// with 16 KB pages) opens the second page at its first byte.
TEST_P(StoreTest, PagesAppearAtPageBorders) {
  const uint16_t p = store_.records_per_page(RecordKind::Subject);
  // This refers to the store's live table, so page_count and slots can be read again after each
  // growth without asking for the table anew.
  const auto& table = store_.page_table(RecordKind::Subject);
  grow_to(store_, RecordKind::Subject, 1);
  EXPECT_EQ(table.page_count, 1);
  grow_to(store_, RecordKind::Subject, p);
  EXPECT_EQ(table.page_count, 1);
  uint8_t* first = store_.record_ptr(RecordKind::Subject, 1);
  uint8_t* last = store_.record_ptr(RecordKind::Subject, p);
  // Records lie back to back with no padding: with 109 to a page, the last begins 108 * 75 = 8100
  // bytes after the first.
  EXPECT_EQ(last - first, (p - 1) * 75);
  // The page's tail (17 bytes of an 8 KB page, 34 of a 16 KB one) holds nothing.
  EXPECT_EQ(store_.page_size() - (last + 75 - first), ems_on() ? 34 : 17);
  grow_to(store_, RecordKind::Subject, p + 1);
  EXPECT_EQ(table.page_count, 2);
  uint8_t* next = store_.record_ptr(RecordKind::Subject, p + 1);
  if (ems_on()) {
    // Both pages show through frame page 0; each batch had its own handle.
    EXPECT_EQ(next, store_.record_ptr(RecordKind::Subject, 1));
    EXPECT_EQ(ems::open_handles(), 2u);
    // A null far_page marks a slot that lives in expanded memory and is reached by handle and
    // logical page. The second page is logical page 0 because it is the first page of its own
    // handle.
    EXPECT_EQ(table.slots[1].far_page, nullptr);
    EXPECT_EQ(table.slots[1].logical_page, 0);
    EXPECT_NE(table.slots[0].ems_handle, table.slots[1].ems_handle);
  } else {
    EXPECT_EQ(next, table.slots[1].far_page);
  }
}

// 1200 records take more than one page for four of the six kinds; Subject needs 12 heap pages or 6
// expanded memory pages. All stamps are written before the first is read back, so two records that
// shared bytes, or a page that lost them when another was mapped, would show up.
TEST_P(StoreTest, RecordsKeepTheirBytesAcrossPagesAndKinds) {
  for (RecordKind kind : recstore::kFileOrder) grow_to(store_, kind, 1200);
  for (RecordKind kind : recstore::kFileOrder) {
    for (uint16_t n = 1; n <= 1200; ++n) stamp(store_, kind, n);
  }
  for (RecordKind kind : recstore::kFileOrder) {
    for (uint16_t n = 1; n <= 1200; ++n) ASSERT_TRUE(has_stamp(store_, kind, n)) << n;
  }
}

TEST_P(StoreTest, NoRecordZeroOrBeyondTheCount) {
  grow_to(store_, RecordKind::Marriage, 3);
  EXPECT_EQ(store_.record_ptr(RecordKind::Marriage, 0), nullptr);
  EXPECT_EQ(store_.record_ptr(RecordKind::Marriage, 4), nullptr);
  EXPECT_EQ(store_.record_ptr(RecordKind::Footnote, 1), nullptr);
  // A number out of range is an ordinary null result and must not be recorded as an expanded
  // memory error.
  EXPECT_EQ(store_.last_ems_error(), recstore::StoreError::kOk);
  // A count raised without room (a header just read) names no page.
  store_.set_count(RecordKind::Marriage, 1000);
  // With 248 records to a page, record 999 belongs in slot 998 / 248 = 4; with 496 it belongs in
  // slot 2. Only slot 0 exists, so a check against the count alone would not be enough. Record 3
  // still lies on the page that is there.
  EXPECT_EQ(store_.record_ptr(RecordKind::Marriage, 999), nullptr);
  EXPECT_NE(store_.record_ptr(RecordKind::Marriage, 3), nullptr);
}

// The three text kinds share frame page 3: under expanded memory a
// NameChunk's address shows the PlaceEntry page once a PlaceEntry is fetched.
// Kinds on other frame pages stay put.
TEST_P(StoreTest, TextKindsShareOneFramePage) {
  grow_to(store_, RecordKind::NameChunk, 1);
  grow_to(store_, RecordKind::PlaceEntry, 1);
  grow_to(store_, RecordKind::Subject, 1);
  grow_to(store_, RecordKind::Marriage, 1);
  // The 'P' is written before the NameChunk is fetched, so it is already in the PlaceEntry page
  // when that page is mapped again below.
  store_.record_ptr(RecordKind::PlaceEntry, 1)[0] = 'P';
  uint8_t* subject = store_.record_ptr(RecordKind::Subject, 1);
  subject[0] = 'S';
  uint8_t* name = store_.record_ptr(RecordKind::NameChunk, 1);
  name[0] = 'N';
  store_.record_ptr(RecordKind::Marriage, 1)[0] = 'M';
  EXPECT_EQ(subject[0], 'S');
  // Called only for its effect on the frame: the old name pointer is kept on purpose and read
  // afterwards. On the heap each kind has its own page, so the same pointer still shows 'N'.
  store_.record_ptr(RecordKind::PlaceEntry, 1);
  EXPECT_EQ(name[0], ems_on() ? 'P' : 'N');
  // Fetched again, the NameChunk is intact.
  EXPECT_EQ(store_.record_ptr(RecordKind::NameChunk, 1)[0], 'N');
}

// holds, the debug checks' question: inside a record of the kind, on any of
// its pages; not a page's unused tail, another kind's record or other memory.
TEST_P(StoreTest, HoldsAnswersForTheKindsOwnRecordsOnly) {
  const uint16_t p = store_.records_per_page(RecordKind::Subject);
  grow_to(store_, RecordKind::Subject, p + 1);
  grow_to(store_, RecordKind::Marriage, 1);
  grow_to(store_, RecordKind::PlaceEntry, 1);
  const uint8_t* first = store_.record_ptr(RecordKind::Subject, 1);
  const uint8_t* marriage = store_.record_ptr(RecordKind::Marriage, 1);
  const uint8_t* place = store_.record_ptr(RecordKind::PlaceEntry, 1);
  const uint8_t elsewhere[75] = {};
  EXPECT_TRUE(store_.holds(RecordKind::Subject, first));
  EXPECT_TRUE(store_.holds(RecordKind::Subject, first + 20));          // an event slot
  // With 109 records to a page this is offset 109 * 75 - 1 = 8174, the last byte in use; offset
  // 8175 on the next line begins the tail.
  EXPECT_TRUE(store_.holds(RecordKind::Subject, first + p * 75 - 1));  // the last record's end
  EXPECT_FALSE(store_.holds(RecordKind::Subject, first + p * 75));     // the page's tail
  // Under the manager this is the same address as first, since both Subject pages show through one
  // frame page. On the heap it lies in a second page, so holds has to look beyond slot 0.
  EXPECT_TRUE(store_.holds(RecordKind::Subject, store_.record_ptr(RecordKind::Subject, p + 1)));
  EXPECT_TRUE(store_.holds(RecordKind::Marriage, marriage));
  EXPECT_FALSE(store_.holds(RecordKind::Subject, marriage));
  EXPECT_FALSE(store_.holds(RecordKind::Marriage, first));
  EXPECT_FALSE(store_.holds(RecordKind::Subject, place));
  EXPECT_FALSE(store_.holds(RecordKind::Subject, elsewhere));
  EXPECT_FALSE(store_.holds(RecordKind::Subject, nullptr));
}

// Copies exactly 8 bytes, the size of a chunk, with no terminator. The argument must have at least
// 8 readable bytes, and the chunk must already exist.
void put_chunk(RecordStore& store, uint16_t n, const char* eight) {
  uint8_t* c = store.record_ptr(RecordKind::NoteChunk, n);
  ASSERT_NE(c, nullptr);
  std::memcpy(c, eight, 8);
}

TEST_P(StoreTest, FetchText16ReadsASecondChunkOnlyWhenNeeded) {
  // "ABCDEFGH" ends in its chunk: the missing chunk 2 is never asked for.
  grow_to(store_, RecordKind::NoteChunk, 1);
  // A set high bit marks the last character of a text: 0xC8 is 'H' (0x48) plus 0x80. The reader
  // returns the bytes with the mark still on.
  put_chunk(store_, 1, "ABCDEFG\xC8");
  const uint8_t* t = store_.fetch_text16(RecordKind::NoteChunk, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t)), "ABCDEFG\xC8");
  // "ABCDEFGHI" needs chunk 2.
  put_chunk(store_, 1, "ABCDEFGH");
  // With no marked byte in chunk 1 the text must go on, and chunk 2 lies beyond the count. The
  // result is null rather than half a text.
  EXPECT_EQ(store_.fetch_text16(RecordKind::NoteChunk, 1), nullptr);
  grow_to(store_, RecordKind::NoteChunk, 2);
  std::memcpy(store_.record_ptr(RecordKind::NoteChunk, 2), "\xC9\0\0\0\0\0\0\0", 8);
  t = store_.fetch_text16(RecordKind::NoteChunk, 1);
  ASSERT_NE(t, nullptr);
  // The length is given explicitly because the result contains zero bytes. It covers the 16 bytes
  // of both chunks and a zero after them, so 17 bytes must be readable.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t), 17),
            std::string("ABCDEFGH\xC9\0\0\0\0\0\0\0\0", 17));
  EXPECT_EQ(store_.fetch_text16(RecordKind::Subject, 1), nullptr);
}

TEST_P(StoreTest, CountOf0xFFFFIsSubfileOverflow) {
  // 0xFFFF is kept as the overflow mark, which leaves 0xFFFE as the largest usable count. The
  // refusal comes before any page is requested, so page_count stays 0.
  store_.set_count(RecordKind::NameChunk, 0xFFFF);
  EXPECT_EQ(store_.ensure_room(RecordKind::NameChunk), recstore::StoreError::kSubfileOverflow);
  EXPECT_EQ(store_.page_table(RecordKind::NameChunk).page_count, 0);
  store_.set_count(RecordKind::NameChunk, 0xFFFE);
  ASSERT_EQ(store_.ensure_room(RecordKind::NameChunk), recstore::StoreError::kOk);
  stamp(store_, RecordKind::NameChunk, 0xFFFE);
  uint16_t n = 1;
  EXPECT_EQ(store_.add_record(RecordKind::NameChunk, &n), recstore::StoreError::kSubfileOverflow);
  // n was set to 1 beforehand to show that a failed add writes 0, which is no valid record number.
  // The count does stay raised, at 0xFFFF.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(store_.count(RecordKind::NameChunk), 0xFFFF);
  // Another add must not wrap the count to 0 and free every page.
  EXPECT_EQ(store_.add_record(RecordKind::NameChunk, &n), recstore::StoreError::kSubfileOverflow);
  EXPECT_EQ(store_.count(RecordKind::NameChunk), 0xFFFF);
  EXPECT_TRUE(has_stamp(store_, RecordKind::NameChunk, 0xFFFE));
}

TEST_P(StoreTest, ShrinkingGivesPagesBack) {
  // Taken after set-up, so the comparison at the end covers only what this test allocates, slot
  // array included.
  const size_t heap_before = platform::heap_in_use();
  const uint16_t p = store_.records_per_page(RecordKind::Footnote);
  grow_to(store_, RecordKind::Footnote, static_cast<uint16_t>(3 * p));
  EXPECT_EQ(store_.page_table(RecordKind::Footnote).page_count, 3);
  stamp(store_, RecordKind::Footnote, static_cast<uint16_t>(p + 1));
  // set_count changes only the number; the pages go back in ensure_room. p + 1 records still need
  // two pages, and the stamped record is the first on the second page, so freeing one page too
  // many would lose it.
  store_.set_count(RecordKind::Footnote, static_cast<uint16_t>(p + 1));
  ASSERT_EQ(store_.ensure_room(RecordKind::Footnote), recstore::StoreError::kOk);
  EXPECT_EQ(store_.page_table(RecordKind::Footnote).page_count, 2);
  if (ems_on()) {
    EXPECT_EQ(ems::open_handles(), 2u);
  }
  EXPECT_TRUE(has_stamp(store_, RecordKind::Footnote, static_cast<uint16_t>(p + 1)));
  store_.set_count(RecordKind::Footnote, 0);
  ASSERT_EQ(store_.ensure_room(RecordKind::Footnote), recstore::StoreError::kOk);
  EXPECT_EQ(store_.page_table(RecordKind::Footnote).page_count, 0);
  EXPECT_EQ(store_.page_table(RecordKind::Footnote).slots, nullptr);
  EXPECT_EQ(ems::open_handles(), 0u);
  EXPECT_EQ(platform::heap_in_use(), heap_before);
}

const uint8_t kX[] = {'X'};
const uint8_t kSalem[] = {'S', 'A', 'L', 'E', 'M'};

// Releasing has to work on a store that is already empty. The first pass checks the result of the
// first release and the second pass that of a repeated one. The intern index is filled as well,
// because entries left in it would name records that are gone.
TEST_P(StoreTest, ReleaseStoreTwice) {
  const size_t heap_before = platform::heap_in_use();
  for (RecordKind kind : recstore::kFileOrder) grow_to(store_, kind, 700);
  store_.intern_index(RecordKind::NameChunk).first.insert_first(kX, 1, 1);
  store_.intern_index(RecordKind::NameChunk).indexed = 1;
  store_.release_store();
  for (int pass = 0; pass < 2; ++pass) {
    for (RecordKind kind : recstore::kFileOrder) {
      EXPECT_EQ(store_.count(kind), 0);
      EXPECT_EQ(store_.page_table(kind).page_count, 0);
      EXPECT_EQ(store_.page_table(kind).slots, nullptr);
      EXPECT_EQ(store_.intern_index(kind).indexed, 0);
      EXPECT_TRUE(store_.intern_index(kind).first.empty());
    }
    EXPECT_EQ(ems::open_handles(), 0u);
    EXPECT_EQ(platform::heap_in_use(), heap_before);
    store_.release_store();
  }
}

TEST_P(StoreTest, ShrinkBelowTheInternIndexResetsIt) {
  grow_to(store_, RecordKind::PlaceEntry, 5);
  auto& index = store_.intern_index(RecordKind::PlaceEntry);
  index.first.insert_first(kSalem, 5, 5);
  // indexed says how many records the index covers, so it must not exceed the count. Going from 5
  // to 4 drops the whole index, not just the last entry.
  index.indexed = 5;
  store_.set_count(RecordKind::PlaceEntry, 5);  // not below: kept
  EXPECT_EQ(index.indexed, 5);
  store_.set_count(RecordKind::PlaceEntry, 4);
  EXPECT_EQ(index.indexed, 0);
  EXPECT_TRUE(index.first.empty());
  // Also when the count is changed in the header image directly.
  index.indexed = 4;
  index.first.insert_first(kSalem, 5, 4);
  // Writes the low byte of the stored count, taking it from 4 to 2 without passing through
  // set_count. The index is therefore still stale here, and ensure_room has to notice it.
  store_.header()[recstore::header::count_offset(RecordKind::PlaceEntry)] = 2;
  ASSERT_EQ(store_.ensure_room(RecordKind::PlaceEntry), recstore::StoreError::kOk);
  EXPECT_EQ(index.indexed, 0);
}

TEST_P(StoreTest, HeapCapEndsGrowth) {
  // With expanded memory, its two pages are used first, then the heap.
  if (ems_on()) store_test::set_up_store(store_, 2);
  // The limit leaves 40960 bytes. Four 8 KB pages and the slot array fit, while a fifth page would
  // leave nothing for the array. With 16 KB pages two take 32768 bytes and a third does not fit.
  platform::set_heap_limit(platform::heap_in_use() + 5 * 8192);
  uint16_t n = 0;
  StoreError e = recstore::StoreError::kOk;
  // The bound of 5000 only ends the loop if the cap has no effect; four pages hold 436 or 872
  // Subjects.
  while (e == recstore::StoreError::kOk && store_.count(RecordKind::Subject) < 5000) {
    e = store_.add_record(RecordKind::Subject, &n);
  }
  EXPECT_EQ(e, recstore::StoreError::kInsufficientMemory);
  const auto& table = store_.page_table(RecordKind::Subject);
  // Four 8 KB heap pages, or two expanded memory pages and two 16 KB heap pages.
  EXPECT_EQ(table.page_count, 4);
  platform::set_heap_limit(0);
  // Stops one short of the count, because the failed add raised the count for a record that has no
  // page: on the heap the count is 437 and record 436 is the last with room.
  for (uint16_t i = 1; i < store_.count(RecordKind::Subject); ++i)
    stamp(store_, RecordKind::Subject, i);
}

INSTANTIATE_TEST_SUITE_P(HeapAndEms, StoreTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Ems" : "Heap";
                         });

// Expanded memory only.
class EmsStoreTest : public ::testing::Test {
 protected:
  // The store is released first, so the handle check sees what it failed to return. Faults and
  // manager are reset even if a test ended early, since they would otherwise reach the next test.
  void TearDown() override {
    store_.release_store();
    EXPECT_EQ(ems::open_handles(), 0u);
    ems::inject_map_failure(0, 0);
    ems::inject_allocation_failure(0, 0);
    ems::configure_for_test(0);
  }
  RecordStore store_;
};

// The manager said pages were free, then refused them (another program took
// them in between): the allocation's status becomes the store's code.
TEST_F(EmsStoreTest, RefusedPagesGive15) {
  store_test::set_up_store(store_, 16);
  uint16_t n = 0;
  ASSERT_EQ(store_.add_record(RecordKind::Subject, &n), recstore::StoreError::kOk);
  // The fault hits the next allocation. Records 2 to 218 fit on the first page and ask for none,
  // so it waits until record 219. The store then reports the refusal and does not turn to the
  // heap.
  ems::inject_allocation_failure(1, 0x88);
  for (uint16_t i = 2; i <= 218; ++i)
    ASSERT_EQ(store_.add_record(RecordKind::Subject, &n), recstore::StoreError::kOk);
  EXPECT_EQ(store_.add_record(RecordKind::Subject, &n), recstore::StoreError::kEmsNoPages);
  EXPECT_EQ(std::string(recstore::store_error_text(recstore::StoreError::kEmsNoPages)),
            "out of expanded memory pages");
  EXPECT_EQ(store_.page_table(RecordKind::Subject).page_count, 1);
}

TEST_F(EmsStoreTest, OutOfHandlesIs14) {
  store_test::set_up_store(store_, 16, 2);
  uint16_t n = 0;
  StoreError e = recstore::StoreError::kOk;
  while (e == recstore::StoreError::kOk) e = store_.add_record(RecordKind::Subject, &n);
  EXPECT_EQ(e, recstore::StoreError::kEmsNoHandles);
  // Each page took one handle, so the two handles cover 436 records. The count is 437 because a
  // failed add leaves it raised.
  EXPECT_EQ(store_.count(RecordKind::Subject), 2 * 218 + 1);
  EXPECT_EQ(store_.page_table(RecordKind::Subject).page_count, 2);
}

// Every record of every kind, up to the largest count, lies at its place in
// its page, with 8 KB pages and with the 16 KB pages of the manager (served
// from the heap once its single page is taken; that one is mapped, and the
// tests above check mapped pages).
TEST_F(EmsStoreTest, EveryRecordLiesAtItsPlaceInItsPage) {
  for (unsigned ems_pages : {0u, 1u}) {
    store_test::set_up_store(store_, ems_pages);
    ASSERT_EQ(store_.page_size(), ems_pages == 0 ? 8192 : 16384);
    for (RecordKind kind : recstore::kFileOrder) {
      const uint16_t per_page = store_.records_per_page(kind);
      const uint16_t size = store_.record_size(kind);
      // Sets the largest valid count at once instead of adding 65534 records one by one.
      store_.set_count(kind, 0xFFFE);
      ASSERT_EQ(store_.ensure_room(kind), recstore::StoreError::kOk);
      const auto& table = store_.page_table(kind);
      for (uint32_t n = 1; n <= 0xFFFE; ++n) {
        const uint8_t* page = table.slots[(n - 1) / per_page].far_page;
        // A slot without a heap address is the one in expanded memory; its records have no fixed
        // address to compare with.
        if (page == nullptr) continue;
        // Number n lies in slot (n - 1) / per_page at position (n - 1) % per_page. With 248
        // Marriages to a page, record 249 is at offset 0 of slot 1.
        ASSERT_EQ(store_.record_ptr(kind, static_cast<uint16_t>(n)),
                  page + (n - 1) % per_page * size)
            << n;
      }
    }
    // Empties the store before the next pass, since a store that holds records keeps the page size
    // it has.
    store_.release_store();
  }
}

TEST_F(EmsStoreTest, PagesRunOutThenTheHeapServes) {
  store_test::set_up_store(store_, 2);
  grow_to(store_, RecordKind::Marriage, 3 * 496);
  const auto& table = store_.page_table(RecordKind::Marriage);
  ASSERT_EQ(table.page_count, 3);
  EXPECT_EQ(table.slots[1].far_page, nullptr);
  EXPECT_NE(table.slots[2].far_page, nullptr);
  // Steps of 37 touch all three pages at differing offsets. Every stamp is written before any is
  // checked, so the two mapped pages have to survive being swapped in the frame.
  for (uint16_t n = 1; n <= 3 * 496; n = static_cast<uint16_t>(n + 37))
    stamp(store_, RecordKind::Marriage, n);
  for (uint16_t n = 1; n <= 3 * 496; n = static_cast<uint16_t>(n + 37)) {
    EXPECT_TRUE(has_stamp(store_, RecordKind::Marriage, n)) << n;
  }
}

// A loaded count comes in one batch under one handle; shrinking keeps the
// handle while its logical page 0 is in use.
TEST_F(EmsStoreTest, OneHandlePerBatch) {
  store_test::set_up_store(store_, 16);
  // 2048 Footnotes at 512 to a page need four pages, requested together. They are logical pages 0
  // to 3 of one handle, unlike pages gained through grow_to.
  store_.set_count(RecordKind::Footnote, 4 * 512);
  ASSERT_EQ(store_.ensure_room(RecordKind::Footnote), recstore::StoreError::kOk);
  EXPECT_EQ(ems::open_handles(), 1u);
  const auto& table = store_.page_table(RecordKind::Footnote);
  for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(table.slots[i].logical_page, i);
  store_.set_count(RecordKind::Footnote, 1);
  ASSERT_EQ(store_.ensure_room(RecordKind::Footnote), recstore::StoreError::kOk);
  EXPECT_EQ(table.page_count, 1);
  EXPECT_EQ(ems::open_handles(), 1u);
  store_.set_count(RecordKind::Footnote, 0);
  ASSERT_EQ(store_.ensure_room(RecordKind::Footnote), recstore::StoreError::kOk);
  EXPECT_EQ(ems::open_handles(), 0u);
}

TEST_F(EmsStoreTest, MappingFailureIsRecordedForKinds1To4) {
  store_test::set_up_store(store_, 16);
  grow_to(store_, RecordKind::Subject, 1);
  grow_to(store_, RecordKind::NoteChunk, 1);
  ems::inject_map_failure(1, 0x81);
  // For a NoteChunk the failure shows only in last_map_error; for a Subject, below, it is also
  // kept in last_ems_error. A caller that checks only the latter would miss the first case.
  EXPECT_EQ(store_.record_ptr(RecordKind::NoteChunk, 1), nullptr);
  EXPECT_EQ(store_.last_map_error(), recstore::StoreError::kEmsHardware);
  EXPECT_EQ(store_.last_ems_error(), recstore::StoreError::kOk);
  ems::inject_map_failure(1, 0x80);
  EXPECT_EQ(store_.record_ptr(RecordKind::Subject, 1), nullptr);
  EXPECT_EQ(store_.last_ems_error(), recstore::StoreError::kEmsSoftware);
  // The next mapping works; last_ems_error is never cleared.
  EXPECT_NE(store_.record_ptr(RecordKind::Subject, 1), nullptr);
  EXPECT_EQ(store_.last_map_error(), recstore::StoreError::kOk);
  EXPECT_EQ(store_.last_ems_error(), recstore::StoreError::kEmsSoftware);
}

TEST_F(EmsStoreTest, DestructorGivesHandlesBack) {
  {
    // A local store in its own block, so the destructor runs before the handles are counted. 500
    // Subjects at 218 to a page make three pages, each with its own handle.
    RecordStore store;
    store_test::set_up_store(store, 16);
    grow_to(store, RecordKind::Subject, 500);
    EXPECT_EQ(ems::open_handles(), 3u);
  }
  EXPECT_EQ(ems::open_handles(), 0u);
}

// Two failures of the heap: the slot array, then a page.
TEST(StoreHeap, NoMemoryIsInsufficientMemory) {
  RecordStore store;
  store_test::set_up_store(store, 0);
  // The argument picks which allocation fails, counted from now. Here it is the first, the slot
  // array.
  platform::inject_alloc_fault(1);
  uint16_t n = 0;
  EXPECT_EQ(store.add_record(RecordKind::Subject, &n), recstore::StoreError::kInsufficientMemory);
  EXPECT_EQ(store.page_table(RecordKind::Subject).page_count, 0);
  EXPECT_EQ(store.count(RecordKind::Subject), 1);  // the caller's raise stays
  platform::inject_alloc_fault(2);                 // the slot array grows, the page fails
  // ensure_room retries for the count already raised to 1; another add_record would raise it to 2.
  EXPECT_EQ(store.ensure_room(RecordKind::Subject), recstore::StoreError::kInsufficientMemory);
  EXPECT_EQ(store.page_table(RecordKind::Subject).page_count, 0);
  platform::inject_alloc_fault(0);
  store.set_count(RecordKind::Subject, 0);
  ASSERT_EQ(store.ensure_room(RecordKind::Subject), recstore::StoreError::kOk);
}

TEST(StoreSetUp, NoManagerMeansHeapPages) {
  RecordStore store;
  store_test::set_up_store(store, 0);
  EXPECT_FALSE(store.ems_in_use());
  EXPECT_EQ(store.page_size(), 8192);
  // Once records exist, a manager that appears changes nothing.
  grow_to(store, RecordKind::Subject, 1);
  // Switching page size now would misplace the existing record, so detect_ems must leave a store
  // with records alone. The manager is set back to 0 at the end because no fixture does it here.
  ems::configure_for_test(16);
  store.detect_ems();
  EXPECT_FALSE(store.ems_in_use());
  store.release_store();
  ems::configure_for_test(0);
}

TEST(StoreSetUp, VersionTables) {
  RecordStore store;
  // A new store reports format 3, for which record sizes are 0 until set_format_version picks one
  // of 0 to 2. Asking for room for a record of size 0 is an error, not a division by zero.
  EXPECT_EQ(store.format_version(), 3);
  EXPECT_EQ(store.record_size(RecordKind::Subject), 0);
  store.set_count(RecordKind::Subject, 1);
  EXPECT_EQ(store.ensure_room(RecordKind::Subject), recstore::StoreError::kUndefinedType);
  store.set_count(RecordKind::Subject, 0);
  // One row per format. Column 0 is the header size and columns 1 to 6 are indexed by the kind's
  // own number, not by kind_index, which starts at 0.
  const uint16_t sizes[3][7] = {
      {16, 50, 8, 16, 20, 0, 0}, {272, 64, 8, 16, 32, 8, 32}, {272, 75, 8, 16, 33, 8, 32}};
  for (uint16_t v = 0; v < 3; ++v) {
    store.set_format_version(v);
    EXPECT_EQ(store.header_size(), sizes[v][0]);
    for (RecordKind kind : recstore::kFileOrder) {
      EXPECT_EQ(store.record_size(kind), sizes[v][static_cast<int>(kind)]) << v;
    }
  }
  store.set_format_version(0);
  // Format 0 has no NoteChunk or Footnote, as their size of 0 shows. These kinds are refused even
  // with a count of 0, while Marriage, which has a size, passes.
  EXPECT_EQ(store.ensure_room(RecordKind::NoteChunk), recstore::StoreError::kIncorrectFormat);
  EXPECT_EQ(store.ensure_room(RecordKind::Footnote), recstore::StoreError::kIncorrectFormat);
  EXPECT_EQ(store.ensure_room(RecordKind::Marriage), recstore::StoreError::kOk);
}

// Each code keeps its number and its text.
TEST(StoreErrors, Texts) {
  const struct {
    StoreError code;
    unsigned number;
    const char* text;
  } cases[] = {{StoreError::kUndefinedType, 1, "undefined type"},
               {StoreError::kUnexpectedEof, 2, "unexpected EOF"},
               {StoreError::kWrongType, 3, "wrong type"},
               {StoreError::kSubfileOverflow, 4, "subfile overflow"},
               {StoreError::kSeekError, 5, "seek error"},
               {StoreError::kInsufficientMemory, 6, "insufficient memory"},
               {StoreError::kIncorrectFormat, 7, "incorrect format"},
               {StoreError::kWriteError, 8, "write error"},
               {StoreError::kBadLexicon, 9, "missing or bad LEXICON.OVL"},
               {StoreError::kEmsMisc, 10, "misc. expanded memory error"},
               {StoreError::kLexiconPastEnd, 11, "reading past end of LEXICON.OVL"},
               {StoreError::kEmsHardware, 12, "expanded memory hardware error"},
               {StoreError::kEmsSoftware, 13, "expanded memory software error"},
               {StoreError::kEmsNoHandles, 14, "out of expanded memory handles"},
               {StoreError::kEmsNoPages, 15, "out of expanded memory pages"}};
  EXPECT_EQ(static_cast<unsigned>(StoreError::kOk), 0u);
  // kOk has no text, and neither has a number past the last code, such as 16. Callers must check
  // for null before printing.
  EXPECT_EQ(recstore::store_error_text(StoreError::kOk), nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<unsigned>(c.code), c.number);
    ASSERT_NE(recstore::store_error_text(c.code), nullptr) << c.number;
    EXPECT_STREQ(recstore::store_error_text(c.code), c.text);
  }
  EXPECT_EQ(recstore::store_error_text(static_cast<StoreError>(16)), nullptr);
}

// Several statuses share a code: 0x87 and 0x88 both mean no pages. Those without a code of their
// own, up to 0xFF, become kEmsMisc, so an unfamiliar status is still reported as an error.
TEST(StoreErrors, EmsStatuses) {
  constexpr StoreError kMisc = StoreError::kEmsMisc;
  const struct {
    uint8_t status;
    StoreError code;
  } cases[] = {{0x80, StoreError::kEmsSoftware},
               {0x81, StoreError::kEmsHardware},
               {0x82, kMisc},
               {0x83, kMisc},
               {0x84, kMisc},
               {0x85, StoreError::kEmsNoHandles},
               {0x86, kMisc},
               {0x87, StoreError::kEmsNoPages},
               {0x88, StoreError::kEmsNoPages},
               {0x89, kMisc},
               {0x8A, kMisc},
               {0xFF, kMisc}};
  for (const auto& c : cases) {
    EXPECT_EQ(recstore::ems_status_error(c.status), c.code) << int{c.status};
  }
}

}  // namespace
