// The database file written in large pieces: whatever happens in the middle
// of a piece (the file may grow no further, a page does not map, the large
// buffer cannot be had), the file holds exactly the bytes that one write per
// record would have left.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ems.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "store_util.h"

namespace {

using recstore::RecordKind;
using recstore::StoreError;
namespace ems = platform::ems;

// 2000 Subjects (150000 bytes) and 3000 Footnotes (96000 bytes) each take
// several pieces of 64 KB; the kinds between them are small.
constexpr uint16_t kCounts[6] = {2000, 40, 20, 300, 10, 3000};
constexpr uint32_t kHeader = 272;

// Lets the file grow to at most `bytes` while it lives: a write beyond is
// cut short (or refused with EFBIG), as on a disk that fills.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  struct rlimit saved_ = {};
  void (*old_handler_)(int) = nullptr;
};

class DbFilePieces : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    store_test::set_up_store(store_, GetParam() ? 64 : 0);
    recstore::put_le16(store_.header(), recstore::header::kMagicV2);
    for (RecordKind kind : recstore::kFileOrder) {
      store_.set_count(kind, kCounts[recstore::kind_index(kind)]);
      ASSERT_EQ(store_.ensure_room(kind), recstore::StoreError::kOk);
      for (uint16_t n = 1; n <= store_.count(kind); ++n) {
        uint8_t* r = store_.record_ptr(kind, n);
        ASSERT_NE(r, nullptr);
        for (unsigned i = 0; i < store_.record_size(kind); ++i) {
          r[i] = static_cast<uint8_t>(n * 13 + i * 5 + static_cast<unsigned>(kind));
        }
        expected_.insert(expected_.end(), r, r + store_.record_size(kind));
      }
    }
    // The counts live in the header: it is complete only now.
    expected_.insert(expected_.begin(), store_.header(), store_.header() + kHeader);
    path_ = dir_.at("PIECES.EDB");
  }
  void TearDown() override { store_test::tear_down_store(store_); }
  StoreError write() {
    platform::File f;
    EXPECT_TRUE(f.open_host(path_, platform::OpenMode::Write));
    return recstore::write_database(store_, f);
  }
  std::vector<uint8_t> first_bytes(size_t n) const {
    return std::vector<uint8_t>(expected_.begin(), expected_.begin() + n);
  }

  store_test::ScratchDir dir_;
  std::string path_;
  recstore::RecordStore store_;
  std::vector<uint8_t> expected_;  // the header, then every record in file order
};

TEST_P(DbFilePieces, WholeFile) {
  ASSERT_EQ(write(), recstore::StoreError::kOk);
  EXPECT_TRUE(store_test::read_bytes(path_) == expected_);
}

// The file stops growing inside a record, right at the end of the first
// piece, and inside the Footnotes: the write error, and every byte that fit.
TEST_P(DbFilePieces, TheFileFillsInTheMiddleOfAPiece) {
  const uint32_t footnotes = recstore::section_offset(store_, RecordKind::Footnote);
  const uint32_t limits[] = {kHeader + 1000 * 75 + 37, kHeader + 873 * 75, kHeader + 1,
                             footnotes + 2500 * 32 + 5};
  for (uint32_t limit : limits) {
    SCOPED_TRACE(limit);
    StoreError e;
    {
      FileSizeLimit room(limit);
      e = write();
    }
    EXPECT_EQ(e, recstore::StoreError::kWriteError);
    EXPECT_TRUE(store_test::read_bytes(path_) == first_bytes(limit));
  }
}

// A page that does not map in the middle of a piece: the records before it
// are in the file, then the mapping's code; if they do not all fit, the
// write error comes first, as it would have with one write per record.
class DbFilePiecesEms : public DbFilePieces {};

TEST_P(DbFilePiecesEms, APageThatDoesNotMapInTheMiddleOfAPiece) {
  // Mappings count from here: Subject n is mapping n.
  ems::inject_map_failure(1500, 0x80);
  EXPECT_EQ(write(), recstore::StoreError::kEmsSoftware);
  EXPECT_TRUE(store_test::read_bytes(path_) == first_bytes(kHeader + 1499 * 75));

  const uint32_t limit = kHeader + 1200 * 75 + 10;
  ems::inject_map_failure(1500, 0x80);
  StoreError e;
  {
    FileSizeLimit room(limit);
    e = write();
  }
  EXPECT_EQ(e, recstore::StoreError::kWriteError);
  EXPECT_TRUE(store_test::read_bytes(path_) == first_bytes(limit));
}

// Without memory for the large buffer the records go out one by one through
// the record buffer: the same file. Without the record buffer, nothing.
TEST_P(DbFilePieces, NoRoomForTheLargeBuffer) {
  platform::set_heap_limit(platform::heap_in_use() + 4096);
  ASSERT_EQ(write(), recstore::StoreError::kOk);
  EXPECT_TRUE(store_test::read_bytes(path_) == expected_);
  platform::set_heap_limit(0);
  platform::inject_alloc_fault(2);  // the first section's large buffer
  ASSERT_EQ(write(), recstore::StoreError::kOk);
  EXPECT_TRUE(store_test::read_bytes(path_) == expected_);
  platform::inject_alloc_fault(1);  // the first section's record buffer
  EXPECT_EQ(write(), recstore::StoreError::kInsufficientMemory);
  EXPECT_TRUE(store_test::read_bytes(path_) == first_bytes(kHeader));
}

// Only expanded memory pages can fail to map.
INSTANTIATE_TEST_SUITE_P(Ems, DbFilePiecesEms, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "Ems"; });
INSTANTIATE_TEST_SUITE_P(HeapAndEms, DbFilePieces, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Ems" : "Heap";
                         });

}  // namespace
