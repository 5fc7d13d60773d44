// The record store's interning when expanded memory refuses a mapping: the
// caller gets the manager's own code (0x88, not enough pages: 15), for every
// kind of interned text, so that the programs stop with "out of expanded
// memory pages" and not with a code that names no cause.
#include <gtest/gtest.h>

#include "platform/ems.h"
#include "recstore/places.h"
#include "recstore/store.h"
#include "recstore/texts.h"

namespace {

using recstore::RecordKind;

class RefusedMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ems::configure_for_test(16);
    store_.set_format_version(2);
    store_.detect_ems();
    ASSERT_TRUE(store_.ems_in_use());
  }
  void TearDown() override {
    platform::ems::inject_map_failure(0, 0);
    store_.release_store();
    EXPECT_EQ(platform::ems::open_handles(), 0u);
    platform::ems::configure_for_test(0);
  }
  recstore::RecordStore store_;
};

// The error of the mapping that failed: on a fresh store, and after an
// earlier failure of another kind, whose code must not stick.
TEST_F(RefusedMapping, NoteChunksGiveTheirOwnMappingsCode) {
  uint16_t n = 99;
  platform::ems::inject_map_failure(1, 0x88);
  EXPECT_EQ(recstore::intern_text(store_, RecordKind::NoteChunk, "Vol", &n),
            recstore::StoreError::kEmsNoPages);

  recstore::RecordStore other;
  other.set_format_version(2);
  other.detect_ems();
  platform::ems::inject_map_failure(1, 0x88);
  EXPECT_EQ(recstore::intern_text(other, RecordKind::NameChunk, "Smith", &n),
            recstore::StoreError::kEmsNoPages);
  platform::ems::inject_map_failure(1, 0x80);
  EXPECT_EQ(recstore::intern_text(other, RecordKind::NoteChunk, "page", &n),
            recstore::StoreError::kEmsSoftware);
  platform::ems::inject_map_failure(0, 0);
  other.release_store();
}

TEST_F(RefusedMapping, PlaceEntries) {
  uint16_t n = 99;
  platform::ems::inject_map_failure(1, 0x88);
  EXPECT_EQ(recstore::intern_place(store_, "Salem", 0, &n), recstore::StoreError::kEmsNoPages);
}

}  // namespace
