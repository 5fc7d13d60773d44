// The database file: header image, writing, reading back, damaged files, and
// the slot kind decoding.
#include "recstore/dbfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ems.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/footnote_words.h"
#include "store_util.h"

namespace {

using recstore::RecordKind;
using recstore::RecordStore;
using recstore::StoreError;
namespace ems = platform::ems;

// Counts of a small database with every kind, 110 Subjects (two pages of 8 KB).
constexpr uint16_t kCounts[6] = {110, 30, 12, 5, 9, 4};
// Version 2 sections follow the 272-byte header without gaps, so the size is a plain sum: 272 +
// 8250 + 240 + 192 + 165 + 72 + 128 = 9319 bytes. The factors are in the order of kCounts.
constexpr uint32_t kFileSize = 272 + 110 * 75 + 30 * 8 + 12 * 16 + 5 * 33 + 9 * 8 + 4 * 32;

// Fills every record with bytes that depend on kind, number and position.
void fill(RecordStore& store) {
  for (RecordKind kind : recstore::kFileOrder) {
    // The count comes first because ensure_room is told only the kind and takes the number of
    // records from the store. Record numbers start at 1.
    store.set_count(kind, kCounts[recstore::kind_index(kind)]);
    ASSERT_EQ(store.ensure_room(kind), recstore::StoreError::kOk);
    for (uint16_t n = 1; n <= store.count(kind); ++n) {
      uint8_t* r = store.record_ptr(kind, n);
      ASSERT_NE(r, nullptr);
      for (unsigned i = 0; i < store.record_size(kind); ++i) {
        // The sum is cut to one byte. As 7 and 3 are odd and there are at most 110 records of 75
        // bytes, no two records of a kind and no two bytes of a record share a value, so a swap or
        // a shift shows up in a comparison.
        r[i] = static_cast<uint8_t>(n * 7 + i * 3 + static_cast<unsigned>(kind));
      }
    }
  }
  store.header()[recstore::header::kFileNumber] = 42;
  // Without this magic read_header would refuse the written file with kWrongType.
  recstore::put_le16(store.header() + recstore::header::kMagic, recstore::header::kMagicV2);
}

StoreError write_file(RecordStore& store, const std::string& path) {
  platform::File f;
  // Opening for writing empties a file that is already there, which WriteFailures relies on. It is
  // also the first file call that an injected fault counts.
  EXPECT_TRUE(f.open_host(path, platform::OpenMode::Write));
  return recstore::write_database(store, f);
}

// read_header, then the six loaders in file order, stopping at the first
// failure; returns the failure and the kind that gave it.
StoreError load_file(RecordStore& store, const std::string& path, RecordKind* failed = nullptr) {
  platform::File f;
  EXPECT_TRUE(f.open_host(path, platform::OpenMode::Read));
  // The header has to come first: it brings the counts that tell load_section how many records to
  // read and where a section starts.
  StoreError e = recstore::read_header(store, f);
  if (e != recstore::StoreError::kOk) return e;
  for (RecordKind kind : recstore::kFileOrder) {
    e = recstore::load_section(store, kind, f);
    if (e != recstore::StoreError::kOk) {
      // The kind is set only when a section fails. After success or a header error the caller's
      // value is unchanged.
      if (failed != nullptr) *failed = kind;
      return e;
    }
  }
  return recstore::StoreError::kOk;
}

// Runs its tests on both kinds of storage: parameter false keeps the records on the heap, true
// gives the store expanded memory. Second stores inside a test are set up with the same choice, so
// that both sides of a comparison use the same page size.
class DbFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    store_test::set_up_store(store_, GetParam() ? 32 : 0);
    path_ = dir_.at("TEST.EDB");
  }
  void TearDown() override { store_test::tear_down_store(store_); }
  store_test::ScratchDir dir_;
  std::string path_;
  RecordStore store_;
};

TEST_P(DbFileTest, EmptyDatabaseIsTheHeaderAlone) {
  // Only the magic is set and the six counts stay 0, so there is no section to write, and loading
  // allots no page.
  recstore::put_le16(store_.header(), recstore::header::kMagicV2);
  ASSERT_EQ(write_file(store_, path_), recstore::StoreError::kOk);
  std::vector<uint8_t> bytes = store_test::read_bytes(path_);
  ASSERT_EQ(bytes.size(), 272u);
  EXPECT_EQ(std::memcmp(bytes.data(), store_.header(), 272), 0);
  RecordStore back;
  store_test::set_up_store(back, GetParam() ? 32 : 0);
  EXPECT_EQ(load_file(back, path_), recstore::StoreError::kOk);
  EXPECT_EQ(back.page_table(RecordKind::Subject).page_count, 0);
}

// Written, read into a fresh store, written again: the same bytes.
TEST_P(DbFileTest, RoundTripByteForByte) {
  fill(store_);
  ASSERT_EQ(write_file(store_, path_), recstore::StoreError::kOk);
  std::vector<uint8_t> first = store_test::read_bytes(path_);
  ASSERT_EQ(first.size(), kFileSize);
  // Footnotes come last in the file, so their section starts 4 * 32 = 128 bytes before its end, at
  // 9191.
  EXPECT_EQ(recstore::section_offset(store_, RecordKind::Footnote), kFileSize - 4 * 32);

  RecordStore back;
  store_test::set_up_store(back, GetParam() ? 32 : 0);
  ASSERT_EQ(load_file(back, path_), recstore::StoreError::kOk);
  for (RecordKind kind : recstore::kFileOrder) {
    ASSERT_EQ(back.count(kind), kCounts[recstore::kind_index(kind)]);
    for (uint16_t n = 1; n <= back.count(kind); ++n) {
      // 75 bytes hold the largest record, a Subject. The copy is taken before the second
      // record_ptr call because in expanded memory mapping another page may replace the one the
      // first pointer shows.
      uint8_t copy[75];
      std::memcpy(copy, store_.record_ptr(kind, n), store_.record_size(kind));
      ASSERT_EQ(std::memcmp(copy, back.record_ptr(kind, n), back.record_size(kind)), 0) << n;
    }
  }
  // Writing the loaded store again also covers the header, which the record loop above does not
  // compare.
  std::string again = dir_.at("AGAIN.EDB");
  ASSERT_EQ(write_file(back, again), recstore::StoreError::kOk);
  EXPECT_EQ(store_test::read_bytes(again), first);
}

// One read per page: with 8 KB pages 110 Subjects take two reads (8175 and
// 75 bytes), with 16 KB pages 219 do. The file calls are seek, read, read, so
// a failure of the third call cuts off exactly the last Subject.
TEST_P(DbFileTest, SubjectsAreReadOnePagePerRead) {
  // One record more than a page holds forces a second page with a single Subject on it: 8192 / 75
  // gives 109 records on the heap, 16384 / 75 gives 218 in expanded memory.
  const uint16_t p = store_.records_per_page(RecordKind::Subject);
  store_.set_count(RecordKind::Subject, static_cast<uint16_t>(p + 1));
  ASSERT_EQ(store_.ensure_room(RecordKind::Subject), recstore::StoreError::kOk);
  // Marking the last byte of a record proves that the read reached its end.
  for (uint16_t n = 1; n <= p + 1; ++n) store_.record_ptr(RecordKind::Subject, n)[74] = 0x5A;
  recstore::put_le16(store_.header(), recstore::header::kMagicV2);
  ASSERT_EQ(write_file(store_, path_), recstore::StoreError::kOk);
  RecordStore back;
  store_test::set_up_store(back, GetParam() ? 32 : 0);
  platform::File f;
  ASSERT_TRUE(f.open_host(path_, platform::OpenMode::Read));
  ASSERT_EQ(recstore::read_header(back, f), recstore::StoreError::kOk);
  // Faults count from the injection, so the open and the header read before it do not matter. Call
  // 1 is the seek, call 2 the full page, call 3 the page with the last Subject.
  platform::inject_file_fault(3);
  EXPECT_EQ(recstore::load_section(back, RecordKind::Subject, f),
            recstore::StoreError::kUnexpectedEof);
  platform::inject_file_fault(0);
  EXPECT_EQ(back.record_ptr(RecordKind::Subject, p)[74], 0x5A);
  // The second page was allotted but not filled, and its record still reads as zero.
  EXPECT_EQ(back.record_ptr(RecordKind::Subject, static_cast<uint16_t>(p + 1))[74], 0);
  // Now the fourth call would fail. That the load succeeds shows that it makes no more than three
  // calls, and that a section can be loaded again after a failure.
  platform::inject_file_fault(4);
  EXPECT_EQ(recstore::load_section(back, RecordKind::Subject, f), recstore::StoreError::kOk);
  platform::inject_file_fault(0);
  EXPECT_EQ(back.record_ptr(RecordKind::Subject, static_cast<uint16_t>(p + 1))[74], 0x5A);
}

TEST_P(DbFileTest, DamagedFiles) {
  fill(store_);
  ASSERT_EQ(write_file(store_, path_), recstore::StoreError::kOk);
  const std::vector<uint8_t> good = store_test::read_bytes(path_);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    StoreError code;
    RecordKind kind;  // the loader that fails, when a section does
  };
  std::vector<uint8_t> wrong_magic = good;
  // Only the low byte changes, since the high byte of the version 2 magic is 0xFF already.
  wrong_magic[0] = 0xFF;  // 0xFFFF: version 0's magic
  ASSERT_EQ(good.size(), kFileSize);
  // One byte short, 9318 in place of 9319: the five sections before the Footnotes still load, and
  // only the last one reports the end of the file.
  std::vector<uint8_t> cut_last(good.begin(), good.begin() + (kFileSize - 1));
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), 100, 0xAA);
  std::vector<uint8_t> counts_too_big(good.begin(), good.begin() + 272);
  // The six counts are little-endian words at offsets 8 to 19. Clearing them makes the Subject and
  // NameChunk sections empty, so they load without data and the first to fail is PlaceEntry, the
  // word at 8 + 2 * 2 = 12.
  std::memset(counts_too_big.data() + 8, 0, 12);
  recstore::put_le16(counts_too_big.data() + 12, 60000);  // PlaceEntries the file lacks
  std::vector<uint8_t> count_ffff(good.begin(), good.begin() + 272);
  // This file also ends after its header, yet the expected code is the overflow: the count 0xFFFF
  // is refused before the lack of data is noticed. The count 60000 above is not refused in this
  // way.
  recstore::put_le16(count_ffff.data() + 8, 0xFFFF);
  // The first three cases fail in read_header, before any loader runs, and so they list Subject,
  // the value that the loop gives to failed beforehand. The case with trailing bytes succeeds
  // because the loaders read only what the counts ask for.
  const Case cases[] = {
      {"empty file", {}, recstore::StoreError::kUnexpectedEof, RecordKind::Subject},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 271),
       recstore::StoreError::kUnexpectedEof, RecordKind::Subject},
      {"wrong magic", wrong_magic, recstore::StoreError::kWrongType, RecordKind::Subject},
      {"last section cut", cut_last, recstore::StoreError::kUnexpectedEof, RecordKind::Footnote},
      {"bytes after the last section", trailing, recstore::StoreError::kOk, RecordKind::Subject},
      {"counts beyond the file", counts_too_big, recstore::StoreError::kUnexpectedEof,
       RecordKind::PlaceEntry},
      {"count 0xFFFF", count_ffff, recstore::StoreError::kSubfileOverflow, RecordKind::Subject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_test::write_bytes(path_, c.bytes);
    // A fresh store for each case keeps counts and records of an earlier damaged file from
    // affecting the next.
    RecordStore back;
    store_test::set_up_store(back, GetParam() ? 32 : 0);
    RecordKind failed = RecordKind::Subject;
    EXPECT_EQ(load_file(back, path_, &failed), c.code);
    EXPECT_EQ(failed, c.kind);
  }
}

TEST_P(DbFileTest, WriteFailures) {
  // The store must hold records here, otherwise there would be no third file call to fail and no
  // record buffer to ask for.
  fill(store_);
  // The file calls are: open, the header, then the records in pieces of 64 KB.
  platform::inject_file_fault(2);
  EXPECT_EQ(write_file(store_, path_), recstore::StoreError::kWriteError);
  // The open had succeeded, so the file exists but is empty. With the fault one call later the
  // header is complete and no record follows it.
  EXPECT_EQ(store_test::read_bytes(path_).size(), 0u);
  platform::inject_file_fault(3);
  EXPECT_EQ(write_file(store_, path_), recstore::StoreError::kWriteError);
  EXPECT_EQ(store_test::read_bytes(path_).size(), 272u);
  platform::inject_file_fault(0);
  platform::inject_alloc_fault(1);  // the record buffer
  EXPECT_EQ(write_file(store_, path_), recstore::StoreError::kInsufficientMemory);
  platform::inject_alloc_fault(0);
  // Version 1 is turned down by both the writer and the header reader. The writer checks before
  // its first byte: the file is left at the 0 bytes that opening it gave.
  store_.set_format_version(1);
  EXPECT_EQ(write_file(store_, path_), recstore::StoreError::kUndefinedType);
  EXPECT_EQ(store_test::read_bytes(path_).size(), 0u);
  platform::File f;
  ASSERT_TRUE(f.open_host(path_, platform::OpenMode::Read));
  EXPECT_EQ(recstore::read_header(store_, f), recstore::StoreError::kUndefinedType);
  store_.set_format_version(2);
}

// Bool() runs the fixture's tests twice, and the function below names the runs, so that a filter
// can pick HeapAndEms/DbFileTest.DamagedFiles/Ems, for example.
INSTANTIATE_TEST_SUITE_P(HeapAndEms, DbFileTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Ems" : "Heap";
                         });

// A page that does not map while writing or loading ends the job with the
// mapping's code, also for the two kinds whose mapping failures
// last_ems_error does not record.
TEST(DbFileEms, MappingFailures) {
  store_test::ScratchDir dir;
  const std::string path = dir.at("MAP.EDB");
  RecordStore store;
  store_test::set_up_store(store, 32);
  fill(store);
  // Writing maps once per record and the count starts at this call, so mapping n is Subject n.
  // Code 0x80 comes back as kEmsSoftware, 0x81 further down as kEmsHardware.
  ems::inject_map_failure(2, 0x80);  // Subject 2
  EXPECT_EQ(write_file(store, path), recstore::StoreError::kEmsSoftware);
  EXPECT_EQ(store_test::read_bytes(path).size(), 272u + 75u);  // nothing past Subject 1
  // NoteChunk 1: the mappings before it are 110 Subjects, 30 chunks, 12 places, 5 marriages.
  ems::inject_map_failure(110 + 30 + 12 + 5 + 1, 0x81);
  EXPECT_EQ(write_file(store, path), recstore::StoreError::kEmsHardware);
  EXPECT_EQ(store.last_ems_error(),
            recstore::StoreError::kEmsSoftware);  // from Subject 2, unchanged
  // Both arguments 0 switch the injection off. The file has to be complete before it can be loaded
  // below.
  ems::inject_map_failure(0, 0);
  ASSERT_EQ(write_file(store, path), recstore::StoreError::kOk);

  RecordStore back;
  store_test::set_up_store(back, 32);  // drops the first store's handles
  store.release_store();
  platform::File f;
  ASSERT_TRUE(f.open_host(path, platform::OpenMode::Read));
  ASSERT_EQ(recstore::read_header(back, f), recstore::StoreError::kOk);
  // These four kinds load without a fault, so the failure injected afterwards falls on the first
  // mapping that loading the NoteChunks makes.
  for (RecordKind kind :
       {RecordKind::Subject, RecordKind::NameChunk, RecordKind::PlaceEntry, RecordKind::Marriage}) {
    ASSERT_EQ(recstore::load_section(back, kind, f), recstore::StoreError::kOk);
  }
  ems::inject_map_failure(1, 0x80);
  EXPECT_EQ(recstore::load_section(back, RecordKind::NoteChunk, f),
            recstore::StoreError::kEmsSoftware);
  // The caller gets the code as the return value only; for this kind the store's own record stays
  // at kOk.
  EXPECT_EQ(back.last_ems_error(), recstore::StoreError::kOk);
  back.release_store();
  // There is no fixture to clean up here. The store gives up its pages first, then the injection
  // and the expanded memory are reset, as they would otherwise reach into later tests.
  ems::inject_map_failure(0, 0);
  ems::configure_for_test(0);
}

// Version 0 has four kinds and 16-byte aligned sections; writer and loader
// agree on the gaps.
TEST(DbFileVersions, Version0RoundTrip) {
  store_test::ScratchDir dir;
  const std::string path = dir.at("OLD.EDB");
  RecordStore store;
  store_test::set_up_store(store, 0);
  // The version comes before the counts and the room, because the record sizes and the header
  // length depend on it: here a Subject takes 50 bytes and the header 16.
  store.set_format_version(0);
  recstore::put_le16(store.header(), recstore::header::kMagicV0);
  store.set_count(RecordKind::Subject, 1);
  store.set_count(RecordKind::NameChunk, 1);
  ASSERT_EQ(store.ensure_room(RecordKind::Subject), recstore::StoreError::kOk);
  ASSERT_EQ(store.ensure_room(RecordKind::NameChunk), recstore::StoreError::kOk);
  std::memset(store.record_ptr(RecordKind::Subject, 1), 0x11, 50);
  std::memset(store.record_ptr(RecordKind::NameChunk, 1), 0x22, 8);
  EXPECT_EQ(recstore::section_offset(store, RecordKind::NameChunk), 80u);  // 16 + 50, rounded
  ASSERT_EQ(write_file(store, path), recstore::StoreError::kOk);
  std::vector<uint8_t> bytes = store_test::read_bytes(path);
  // 80 + 8 = 88: the gap lies only between sections, and the end of the file is not rounded up to
  // 96.
  ASSERT_EQ(bytes.size(), 88u);
  EXPECT_EQ(bytes[65], 0x11);
  // Subject 1 occupies bytes 16 to 65. The gap runs from 66 to 79, and its first byte is written
  // as zero.
  EXPECT_EQ(bytes[66], 0);
  EXPECT_EQ(bytes[80], 0x22);

  RecordStore back;
  // The reader does not take the version from the file: it must be set beforehand, so that
  // read_header expects the right magic and header length.
  back.set_format_version(0);
  platform::File f;
  ASSERT_TRUE(f.open_host(path, platform::OpenMode::Read));
  ASSERT_EQ(recstore::read_header(back, f), recstore::StoreError::kOk);
  ASSERT_EQ(recstore::load_section(back, RecordKind::Subject, f), recstore::StoreError::kOk);
  ASSERT_EQ(recstore::load_section(back, RecordKind::NameChunk, f), recstore::StoreError::kOk);
  EXPECT_EQ(back.record_ptr(RecordKind::NameChunk, 1)[7], 0x22);
  // NoteChunk is not one of the four kinds of version 0, so asking for it is an error and not an
  // empty section.
  EXPECT_EQ(recstore::load_section(back, RecordKind::NoteChunk, f),
            recstore::StoreError::kIncorrectFormat);
}

TEST(DbHeader, InitialImage) {
  RecordStore store;
  store.set_format_version(2);
  recstore::init_header(store);
  const uint8_t* h = store.header();
  // A new header has no magic yet. It must be stored before the header is written to a file that
  // is to be read again.
  EXPECT_EQ(recstore::get_le16(h), 0);
  EXPECT_EQ(recstore::get_le16(h + 6), 1752);
  const char* keys = "*abcdefghxyz";
  for (unsigned i = 0; i < 12; ++i) {
    // Twelve flag entries of 8 bytes start at offset 32: seven characters for the name, filled up
    // with '$', then the key. Entry 1 is "a$$$$$$a", and flag_name stops at the first '$'.
    std::string entry(reinterpret_cast<const char*>(h + 32 + 8 * i), 8);
    EXPECT_EQ(entry, std::string(1, keys[i]) + "$$$$$$" + keys[i]);
    EXPECT_EQ(recstore::flag_name(h, i), std::string(1, keys[i]));
  }
  // The user events follow at 32 + 12 * 8 = 128, six entries of 24 bytes up to the header's end at
  // 272. The length is given because the text ends in zero bytes, at which a plain C string would
  // stop.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 128), 24),
            std::string("Extra 4$$$$$   Ex4e4\0\0\0\0", 24));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 128 + 5 * 24), 24),
            std::string("Extra 3$$$$$   Ex3e3\0\0\0\0", 24));
  EXPECT_EQ(recstore::user_event_name(h, 1), "Extra 0");
  // Six entries mean indexes 0 to 5; index 6 gives an empty name and does not read past the
  // header.
  EXPECT_EQ(recstore::user_event_name(h, 6), "");
}

TEST(DbHeader, FlagNames) {
  RecordStore store;
  recstore::init_header(store);
  uint8_t* h = store.header();
  recstore::set_flag_name(h, 1, "Adopted");    // 7 characters: no '$'
  recstore::set_flag_name(h, 10, "Divorced");  // cut to 7
  // Flag 2 starts at 32 + 2 * 8 = 48. A short name is filled with '$' to seven characters, and the
  // key 'b' in the eighth stays.
  recstore::set_flag_name(h, 2, "Tw");
  EXPECT_EQ(recstore::flag_name(h, 1), "Adopted");
  EXPECT_EQ(h[32 + 8 + 7], 'a');
  EXPECT_EQ(recstore::flag_name(h, 10), "Divorce");
  EXPECT_EQ(h[32 + 80 + 7], 'y');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 32 + 16), 8), "Tw$$$$$b");
  EXPECT_EQ(recstore::flag_name(h, 12), "");
}

TEST(DbRecords, NewRecordDefaults) {
  uint8_t s[75];
  // With 0xEE everywhere beforehand, a byte that init_subject leaves out shows up.
  std::memset(s, 0xEE, sizeof s);
  recstore::init_subject(s);
  for (unsigned i = 0; i < 75; ++i) {
    // Byte 1 is the marker of an empty packed date. Bytes 60 to 62 mark the slots after slot 0 as
    // unused: 3 in bits 3-2 of byte 60, and 0xDB60, which is 110 four times and then 0000, so code
    // 6 in the other four.
    uint8_t want = i == 1 ? 0x18 : i == 60 ? 0x0C : i == 61 ? 0xDB : i == 62 ? 0x60 : 0;
    EXPECT_EQ(s[i], want) << i;
  }
  EXPECT_FALSE(recstore::is_title_record(s));
  uint8_t m[33];
  std::memset(m, 0xEE, sizeof m);
  recstore::init_marriage(m);
  for (unsigned i = 0; i < 33; ++i) EXPECT_EQ(m[i], (i == 25 || i == 30) ? 0x60 : 0) << i;
  EXPECT_EQ(recstore::slot_event_types(s), (std::array<uint16_t, 6>{4, 0, 0, 0, 0, 0}));
  EXPECT_EQ(recstore::marriage_event_types(m), (std::array<uint16_t, 3>{27, 0, 0}));
}

TEST(DbRecords, SlotEventTypes) {
  uint8_t s[75];
  recstore::init_subject(s);
  // Slot 0 has a single bit, bit 6 of byte 46: clear gives type 4, set gives type 10. The other
  // bits are filled to show that they do not count.
  s[46] = 0x40 | 0x13;  // slot 0 CHR, female, surname form 3
  s[60] = 0x04 | 0xA1;  // slot 1 code 1, change-date bits around it
  // Slots 2 to 5 share one big-endian word, three bits each from the top down, with the low four
  // bits ignored. A code has meaning only within its slot: 1 is type 14 in slot 1 but 13 in slot
  // 3.
  recstore::put_be16(s + 61,
                     static_cast<uint16_t>((7 << 13) | (5 << 10) | (2 << 7) | (4 << 4) | 0xF));
  EXPECT_EQ(recstore::slot_event_types(s), (std::array<uint16_t, 6>{10, 14, 39, 9, 19, 17}));
  s[60] = 0x08;
  s[46] = 0x13;
  recstore::put_be16(s + 61, static_cast<uint16_t>((3 << 13) | (1 << 10) | (6 << 7) | (0 << 4)));
  EXPECT_EQ(recstore::slot_event_types(s), (std::array<uint16_t, 6>{4, 7, 8, 13, 0, 26}));

  uint8_t m[33];
  recstore::init_marriage(m);
  // Byte 25 holds slot 0 in bit 7 and slot 1 in bits 6-4; slot 2 is in bits 6-4 of byte 30.
  m[25] = 0x80 | (7 << 4) | 0x05;
  m[30] = 5 << 4;
  EXPECT_EQ(recstore::marriage_event_types(m), (std::array<uint16_t, 3>{31, 43, 28}));
  m[25] = 3 << 4;
  m[30] = 0x8F | (6 << 4);
  EXPECT_EQ(recstore::marriage_event_types(m), (std::array<uint16_t, 3>{27, 29, 0}));
}

// Setting a slot's code leaves the bits around it alone.
TEST(DbRecords, SetSlotCodes) {
  uint8_t s[75];
  recstore::init_subject(s);
  s[46] = 0x35;
  s[60] = 0xF3;
  recstore::set_subject_slot_code(s, 0, 1);
  recstore::set_subject_slot_code(s, 1, 2);
  // Slot 4 held the unused code 6. The old bits must be cleared first, as 6 | 3 would leave 7 and
  // not 3.
  recstore::set_subject_slot_code(s, 4, 3);
  EXPECT_EQ(s[46], 0x75);
  EXPECT_EQ(s[60], 0xFB);
  EXPECT_EQ(recstore::get_be16(s + 61), (0xDB60 & ~(7 << 7)) | (3 << 7));
  EXPECT_EQ(recstore::slot_event_types(s), (std::array<uint16_t, 6>{10, 7, 0, 0, 32, 0}));
  uint8_t m[33];
  recstore::init_marriage(m);
  m[25] |= 0x07;
  recstore::set_marriage_slot_code(m, 0, 1);
  recstore::set_marriage_slot_code(m, 2, 3);
  EXPECT_EQ(m[25], 0xE7);
  EXPECT_EQ(m[30], 0x30);
  EXPECT_EQ(recstore::marriage_slot_code(m, 1), 6);
}

TEST(DbRecords, FootnoteWords) {
  uint8_t f[32] = {};
  recstore::set_footnote_word(f, 0, 0x8000 | 12);
  recstore::set_footnote_word(f, 15, 20480 + 7);
  // The record ends after word 15, so this write must be dropped, and reading word 16 gives 0.
  recstore::set_footnote_word(f, 16, 1);  // no word 16
  EXPECT_EQ(f[0], 12);
  EXPECT_EQ(f[1], 0x80);
  EXPECT_EQ(recstore::footnote_word(f, 15), 20487);
  EXPECT_EQ(recstore::footnote_word(f, 16), 0);
}

}  // namespace
