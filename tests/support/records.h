// Records made by hand in a record store, for tests that need a database
// without running the decoder. Header only: the platform tests, which also
// get every tests/support/*.cpp, do not link the record store.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/store.h"

namespace test_support {

// A version-2 store with the initial header and the version-2 magic.
inline void set_up_v2_store(recstore::RecordStore& store);
// Adds a Subject (an individual with the new-record defaults) and returns
// its record number. number 0 = not in use.
inline uint16_t add_subject(recstore::RecordStore& store, uint16_t number, uint16_t father = 0,
                            uint16_t mother = 0);
// Adds a title record (first two bytes 0).
inline uint16_t add_title(recstore::RecordStore& store, uint16_t number, uint16_t author = 0,
                          uint16_t repository = 0);
inline uint16_t add_marriage(recstore::RecordStore& store, uint16_t number, uint16_t husband,
                             uint16_t wife);
// Adds a footnote of up to 16 words (the rest 0).
inline uint16_t add_footnote(recstore::RecordStore& store, const std::vector<uint16_t>& words);

namespace records_detail {

inline uint8_t* new_record(recstore::RecordStore& store, recstore::RecordKind kind, uint16_t* n) {
  if (store.add_record(kind, n) != recstore::StoreError::kOk)
    throw std::runtime_error("add_record");
  uint8_t* record = store.record_ptr(kind, *n);
  if (record == nullptr) throw std::runtime_error("record_ptr");
  return record;
}

}  // namespace records_detail

inline void set_up_v2_store(recstore::RecordStore& store) {
  store.set_format_version(2);
  recstore::init_header(store);
  recstore::put_le16(store.header() + recstore::header::kMagic, recstore::header::kMagicV2);
}

inline uint16_t add_subject(recstore::RecordStore& store, uint16_t number, uint16_t father,
                            uint16_t mother) {
  uint16_t n = 0;
  uint8_t* s = records_detail::new_record(store, recstore::RecordKind::Subject, &n);
  recstore::init_subject(s);
  recstore::put_be16(s + recstore::subject::kFather, father);
  recstore::put_be16(s + recstore::subject::kMother, mother);
  recstore::put_le16(s + recstore::subject::kNumber, number);
  return n;
}

inline uint16_t add_title(recstore::RecordStore& store, uint16_t number, uint16_t author,
                          uint16_t repository) {
  uint16_t n = 0;
  uint8_t* s = records_detail::new_record(store, recstore::RecordKind::Subject, &n);
  std::fill(s, s + recstore::subject::kSize, 0);
  recstore::put_be16(s + recstore::subject::kAuthor, author);
  recstore::put_be16(s + recstore::subject::kRepository, repository);
  recstore::put_le16(s + recstore::subject::kNumber, number);
  return n;
}

inline uint16_t add_marriage(recstore::RecordStore& store, uint16_t number, uint16_t husband,
                             uint16_t wife) {
  uint16_t n = 0;
  uint8_t* m = records_detail::new_record(store, recstore::RecordKind::Marriage, &n);
  recstore::init_marriage(m);
  recstore::put_be16(m + recstore::marriage::kHusband, husband);
  recstore::put_be16(m + recstore::marriage::kWife, wife);
  recstore::put_le16(m + recstore::marriage::kNumber, number);
  return n;
}

inline uint16_t add_footnote(recstore::RecordStore& store, const std::vector<uint16_t>& words) {
  uint16_t n = 0;
  uint8_t* f = records_detail::new_record(store, recstore::RecordKind::Footnote, &n);
  std::vector<uint16_t> all = words;
  all.resize(recstore::footnote::kWords);
  for (unsigned i = 0; i < recstore::footnote::kWords; ++i) recstore::put_le16(f + 2 * i, all[i]);
  return n;
}

}  // namespace test_support
