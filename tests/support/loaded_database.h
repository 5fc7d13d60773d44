// A database file read back into a record store of its own, the way gedexp
// loads it, for tests that check fields. Header-only: not every test binary
// links recstore.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "recstore/dbfile.h"
#include "recstore/store.h"

namespace test_support {

class LoadedDatabase {
 public:
  explicit LoadedDatabase(const std::string& path) {
    store_.set_format_version(2);
    platform::File file;
    if (!file.open_host(path, platform::OpenMode::Read)) {
      ADD_FAILURE() << "no database " << path;
      return;
    }
    EXPECT_EQ(recstore::read_header(store_, file), recstore::StoreError::kOk);
    for (recstore::RecordKind kind : recstore::kFileOrder) {
      EXPECT_EQ(recstore::load_section(store_, kind, file), recstore::StoreError::kOk);
    }
  }

  recstore::RecordStore& store() { return store_; }
  uint16_t count(recstore::RecordKind kind) const { return store_.count(kind); }
  const uint8_t* header() const { return store_.header(); }

  // Record n; a missing one fails the test and reads as zeros.
  const uint8_t* record(recstore::RecordKind kind, uint16_t n) {
    const uint8_t* p = store_.record_ptr(kind, n);
    static const uint8_t kNone[recstore::subject::kSize] = {};
    if (p == nullptr) ADD_FAILURE() << "no record " << n;
    return p != nullptr ? p : kNone;
  }

  // The chunk text starting at chunk n (NameChunk or NoteChunk), 7-bit; ""
  // for 0 or a chunk that does not exist.
  std::string chunk_text(recstore::RecordKind kind, uint16_t n) {
    const uint8_t* text = n == 0 ? nullptr : store_.fetch_text16(kind, n);
    std::string s;
    for (unsigned i = 0; text != nullptr && i < 16; ++i) {
      s.push_back(static_cast<char>(text[i] & 0x7F));
      if (text[i] & 0x80) break;
    }
    return s;
  }

 private:
  recstore::RecordStore store_;
};

}  // namespace test_support
