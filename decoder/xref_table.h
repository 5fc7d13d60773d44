// The storage of the XrefTable and the FamilyTable. Both belong to the
// Decoder and live until the run ends; they know nothing of the passes, which
// (decoder/pass1.cpp, pass2.cpp) turn their failures into fatal stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "decoder/reader_state.h"
#include "decoder/xref.h"
#include "recstore/intern_index.h"

namespace decoder {

// XrefEntry, 11 bytes:
//   OFFSET SIZE FIELD
//   0      9    identifier: up to 8 characters and a terminating NUL; a
//               longer one: the number of its text in the kind's list of
//               long identifiers (32 bits, host order) at 0, kLongMark at 8
//   9      2    value (LE16)
namespace xref_entry_layout {
constexpr unsigned kSize = 11;
constexpr unsigned kIdentifier = 0;
constexpr unsigned kIdentifierSize = 9;
constexpr unsigned kLongFlag = 8;  // 0 for every identifier of up to 8 characters
constexpr uint8_t kLongMark = 1;
constexpr unsigned kValue = 9;
}  // namespace xref_entry_layout

constexpr int kXrefKindCount = 6;
// Identifiers are kept whole up to the reader's limit.
constexpr size_t kXrefIdMax = kIdentifierMax;
// Identifiers of up to this many characters lie in their entry.
constexpr size_t kXrefShortMax = 8;

// The key identifiers are compared by: up to the first NUL, at most
// kXrefIdMax characters. Upper and lower case differ.
std::string xref_key(const std::string& id);

enum class XrefAddResult { Added, Full, NoNearMemory, NoFarMemory };

// Six kinds (INDI, FAM, SOUR, TITL, SUBM, NOTE), each an append-only list of
// entries in blocks of far memory, `per_block` entries to a block, reached
// through a near array of block addresses. An identifier longer than 8
// characters is kept whole in a list of its kind, which its entry names. A
// hash index per kind gives the position of the first entry of each
// identifier, so a lookup finds what a search from entry 0 would find
// without walking the list.
class XrefTable {
 public:
  XrefTable() = default;
  ~XrefTable();
  XrefTable(const XrefTable&) = delete;
  XrefTable& operator=(const XrefTable&) = delete;

  // Entries per block: the record store's page size / 11. Takes effect only
  // while the table is empty (the first block fixes it).
  void set_page_size(uint16_t page_size);
  uint16_t per_block() const { return per_block_; }

  // The kind's name ("INDI" ...) and its count of entries.
  static const char* name(XrefKind kind);
  uint16_t count(XrefKind kind) const;

  // Appends an entry. Full when the kind already holds 65535 entries (the
  // 16-bit count must not wrap); the memory results leave the table as it was.
  // Does not look for duplicates: callers decide with `find` first.
  XrefAddResult add(XrefKind kind, const std::string& id, uint16_t value);

  // Position of the first entry whose identifier equals xref_key(id), or -1.
  int32_t find(XrefKind kind, const std::string& id) const {
    return find(kind, id.data(), id.size());
  }
  int32_t find(XrefKind kind, const char* id) const { return find(kind, id, kXrefIdMax); }

  // Entry n (from 0) of a kind: its 11 bytes, null beyond the count. The
  // address stays valid until the table is destroyed; so does the text
  // identifier() gives.
  uint8_t* entry(XrefKind kind, uint16_t n);
  const uint8_t* entry(XrefKind kind, uint16_t n) const;
  const char* identifier(XrefKind kind, uint16_t n) const;
  uint16_t value(XrefKind kind, uint16_t n) const;
  void set_value(XrefKind kind, uint16_t n, uint16_t value);

 private:
  struct KindList {
    uint16_t count = 0;
    uint8_t** blocks = nullptr;  // guarded near array
    size_t block_count = 0;
    // The first position + 1 of each identifier's key: keys of up to 16
    // characters in `first`, longer ones in `first_long`.
    recstore::FirstNumberIndex first;
    std::unordered_map<std::string, uint16_t> first_long;
    // The identifiers longer than 8 characters; a deque, so that their texts
    // stay where they are while it grows.
    std::deque<std::string> long_ids;
  };
  KindList& list(XrefKind kind) { return kinds_[static_cast<int>(kind)]; }
  const KindList& list(XrefKind kind) const { return kinds_[static_cast<int>(kind)]; }
  bool empty() const;
  // `id` holds at most `length` characters; the key ends at the first NUL.
  int32_t find(XrefKind kind, const char* id, size_t length) const;

  uint16_t per_block_ = 8192 / xref_entry_layout::kSize;
  KindList kinds_[kXrefKindCount];
};

// One FamilyEntry per FAM line, made in pass 2 in the order of the lines.
class FamilyTable {
 public:
  FamilyTable() = default;
  ~FamilyTable();
  FamilyTable(const FamilyTable&) = delete;
  FamilyTable& operator=(const FamilyTable&) = delete;

  // `count` zero-filled entries in far memory; false when they cannot be had.
  // REQUIRES: not allocated yet.
  [[nodiscard]] bool allocate(uint16_t count);
  uint16_t size() const { return size_; }
  // Entries handed out by take_next so far.
  uint16_t made() const { return made_; }
  // Entry i, or null beyond the table's end.
  FamilyEntry* at(uint16_t index);
  // The next entry not yet made, with its index; null when all are made.
  FamilyEntry* take_next(uint16_t* index);

 private:
  FamilyEntry* entries_ = nullptr;
  uint16_t size_ = 0;
  uint16_t made_ = 0;
};

}  // namespace decoder
