// The paged record store: six kinds of fixed-size records, each an array
// numbered from 1, kept in pages of `page_size` bytes on the heap or in
// (emulated) expanded memory. One store per program run.
//
// Addresses: how long an address from `record_ptr` stays valid is said
// once, in recstore/record_codecs.h, with the codecs callers read it by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recstore/format.h"
#include "recstore/intern_index.h"
#include "recstore/store_error.h"

namespace recstore {

struct PageSlot {
  uint8_t* far_page = nullptr;  // heap page; null for an expanded memory page
  uint16_t logical_page = 0;
  uint16_t ems_handle = 0;
};

struct PageTable {
  uint16_t page_count = 0;
  PageSlot* slots = nullptr;  // guarded near block of page_count slots
};

// First-match index of interned texts (chunk texts, place entries), kept
// beside the records so that interning is O(1) on average. `indexed` is the
// highest record number already entered; records above it are entered in
// number order before a lookup, so the smallest number always wins.
struct InternIndex {
  FirstNumberIndex first;
  uint16_t indexed = 0;
};

class RecordStore {
 public:
  RecordStore();
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // 3 = not set up; each program sets 2 before it makes or loads a record.
  uint16_t format_version() const { return format_version_; }
  void set_format_version(uint16_t v) {
    format_version_ = v;
    update_layouts();
  }

  // Sizes by the current version: the header, and records of a kind (0 when
  // the kind does not exist in that version).
  uint16_t header_size() const;
  uint16_t record_size(RecordKind kind) const;
  uint16_t page_size() const { return page_size_; }
  uint16_t records_per_page(RecordKind kind) const;

  // The 272-byte DatabaseHeader image; the six counts live in it.
  uint8_t* header() { return header_; }
  const uint8_t* header() const { return header_; }
  uint16_t count(RecordKind kind) const;
  // Only changes the count (call ensure_room next); a count below what the
  // kind's InternIndex holds resets that index.
  void set_count(RecordKind kind, uint16_t n);

  // Looks for an expanded memory manager; when one answers, pages become
  // 16384 bytes and live in expanded memory while it has pages left.
  void detect_ems();
  bool ems_in_use() const { return ems_frame_ != nullptr; }
  // The code of the last failed mapping of kinds 1 to 4; never cleared.
  StoreError last_ems_error() const { return last_ems_error_; }
  // Why the latest record_ptr gave null: the code of its failed mapping, for
  // every kind (NoteChunk and Footnote included, which last_ems_error does
  // not record); 0 when that call mapped nothing or mapped fine.
  StoreError last_map_error() const { return last_map_error_; }

  // Makes the kind's pages hold exactly the current count of records.
  [[nodiscard]] StoreError ensure_room(RecordKind kind);
  // Raises the count by one and makes room; *n receives the new number.
  // On failure the count stays raised (as with ensure_room).
  [[nodiscard]] StoreError add_record(RecordKind kind, uint16_t* n);

  // Address of record n, or null when n is 0, beyond the count, its page
  // does not exist (a count raised without room), or the page cannot be
  // mapped. O(1), allocates nothing. Valid as recstore/record_codecs.h says.
  uint8_t* record_ptr(RecordKind kind, uint16_t n);
  // Whether `p` lies inside the records of a kind's page: one on the heap, or
  // the kind's page of the expanded memory frame (the three text kinds share
  // theirs). For debug checks of a caller's record address: O(pages).
  bool holds(RecordKind kind, const uint8_t* p) const;

  // The chunk text starting at chunk n (NameChunk or NoteChunk) in a 17-byte
  // buffer of the store, overwritten by the next call; null when a needed
  // chunk does not exist. The text's last byte has bit 7 set.
  const uint8_t* fetch_text16(RecordKind kind, uint16_t n);

  // Sets every count to 0 and gives every page and handle back. Safe to call
  // more than once. Clears every InternIndex.
  void release_store();

  // Forgets what the kind's InternIndex holds (its records changed under it).
  void reset_intern_index(RecordKind kind);

  const PageTable& page_table(RecordKind kind) const { return tables_[kind_index(kind)]; }
  InternIndex& intern_index(RecordKind kind) { return intern_[kind_index(kind)]; }

 private:
  StoreError grow(RecordKind kind, uint16_t needed);
  // Gives back the pages from the last down to slot `needed`. With
  // `keep_going` a failed handle release does not stop it (release_store).
  StoreError shrink(RecordKind kind, uint16_t needed, bool keep_going);
  StoreError add_ems_pages(PageTable& table, uint16_t needed, bool* done);
  void trim_index(RecordKind kind);

  // What record_ptr needs of a kind, worked out whenever the version or the
  // page size changes so that a fetch divides by nothing: the record size,
  // the records per page and a multiplier that stands for the division by
  // it (see update_layouts).
  struct Layout {
    uint16_t size = 0;
    uint16_t per_page = 0;
    uint64_t per_page_inverse = 0;
  };
  void update_layouts();

  uint16_t format_version_ = 3;
  uint16_t page_size_ = 8192;
  uint8_t* ems_frame_ = nullptr;
  StoreError last_ems_error_ = StoreError::kOk;
  StoreError last_map_error_ = StoreError::kOk;
  uint8_t header_[header::kSize] = {};
  PageTable tables_[kKindCount];
  Layout layouts_[kKindCount];
  InternIndex intern_[kKindCount];
  uint8_t text16_[17] = {};
};

}  // namespace recstore
