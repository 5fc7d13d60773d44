// XrefTable and FamilyTable storage.
#include "decoder/xref_table.h"

#include <cstring>
#include <new>

#include "platform/dcheck.h"
#include "platform/memory.h"
#include "recstore/coding.h"

namespace decoder {
namespace {

namespace layout = xref_entry_layout;

// In the order of XrefKind's values 0 to 5, because name() indexes it with the enum's number.
constexpr const char* kKindNames[kXrefKindCount] = {"INDI", "FAM", "SOUR", "TITL", "SUBM", "NOTE"};
constexpr uint16_t kCountMax = 0xFFFF;

}  // namespace

// add() and find() must cut identifiers alike, or an entry could be stored under a key that no
// lookup forms; find() repeats this cut in place, without building a string.
std::string xref_key(const std::string& id) {
  size_t end = id.find('\0');
  if (end == std::string::npos) end = id.size();
  if (end > kXrefIdMax) end = kXrefIdMax;
  return id.substr(0, end);
}

XrefTable::~XrefTable() {
  for (KindList& kind : kinds_) {
    for (size_t b = 0; b < kind.block_count; ++b) platform::guarded_free(kind.blocks[b]);
    platform::guarded_free(kind.blocks);
  }
}

// Asks for blocks, not entries: once a block exists, its size fixes how positions map to
// addresses.
bool XrefTable::empty() const {
  for (const KindList& kind : kinds_) {
    if (kind.block_count != 0) return false;
  }
  return true;
}

void XrefTable::set_page_size(uint16_t page_size) {
  // A page of 8192 bytes gives 744 entries, with 8 bytes left over. A page smaller than one entry
  // gives 0, which is ignored because add() and entry() divide by this number.
  uint16_t per_block = static_cast<uint16_t>(page_size / layout::kSize);
  if (empty() && per_block != 0) per_block_ = per_block;
}

const char* XrefTable::name(XrefKind kind) {
  int i = static_cast<int>(kind);
  return i >= 0 && i < kXrefKindCount ? kKindNames[i] : "";
}

uint16_t XrefTable::count(XrefKind kind) const {
  if (kind == XrefKind::None) return 0;
  return list(kind).count;
}

XrefAddResult XrefTable::add(XrefKind kind, const std::string& id, uint16_t value) {
  KindList& kl = list(kind);
  // The last position is thus 65534, and position + 1, which the indexes hold, still fits 16 bits
  // with 0 left to mean absent.
  if (kl.count == kCountMax) return XrefAddResult::Full;
  uint16_t n = kl.count;
  // With 744 entries to a block, entry 743 fills block 0 and entry 744 opens block 1.
  if (n % per_block_ == 0) {
    // The array of block addresses grows to n / per_block + 1 addresses, and
    // a new block of per_block entries is taken from far memory.
    size_t blocks = n / per_block_ + 1u;
    void* grown =
        platform::guarded_realloc(kl.blocks, blocks * sizeof(uint8_t*), platform::Region::Near);
    if (grown == nullptr) return XrefAddResult::NoNearMemory;
    // Kept at once, since the old array may be gone after the realloc. If the block then cannot be
    // had, block_count still excludes the new address, so the destructor does not read it.
    kl.blocks = static_cast<uint8_t**>(grown);
    size_t block_size = static_cast<size_t>(per_block_) * layout::kSize;
    void* block = platform::guarded_alloc(block_size, platform::Region::Far);
    if (block == nullptr) return XrefAddResult::NoFarMemory;
    kl.blocks[blocks - 1] = static_cast<uint8_t*>(block);
    kl.block_count = blocks;
  }
  std::string key = xref_key(id);
  // With 744 to a block, entry 1000 is in block 1 at place 256, byte 2816.
  uint8_t* e = kl.blocks[n / per_block_] + static_cast<size_t>(n % per_block_) * layout::kSize;
  // Clearing all 9 bytes supplies the terminating NUL and leaves the long flag 0 for a short
  // identifier.
  std::memset(e + layout::kIdentifier, 0, layout::kIdentifierSize);
  if (key.size() <= kXrefShortMax) {
    std::memcpy(e + layout::kIdentifier, key.data(), key.size());
  } else {
    // The index the text gets in long_ids, so it is taken before the push_back.
    const uint32_t number = static_cast<uint32_t>(kl.long_ids.size());
    std::memcpy(e + layout::kIdentifier, &number, sizeof number);
    e[layout::kLongFlag] = layout::kLongMark;
    kl.long_ids.push_back(key);
  }
  recstore::put_le16(e + layout::kValue, value);
  kl.count = static_cast<uint16_t>(n + 1);
  // The first entry of an identifier is the one a search from entry 0 finds.
  const uint16_t position = static_cast<uint16_t>(n + 1);
  // This limit is separate from kXrefShortMax: a 12-character key has its text in long_ids but its
  // position in `first`. find() must split at the same length.
  if (key.size() <= recstore::FirstNumberIndex::kKeyMax) {
    kl.first.insert_first(reinterpret_cast<const uint8_t*>(key.data()), key.size(), position);
  } else {
    kl.first_long.emplace(key, position);  // an identifier already there keeps its position
  }
  return XrefAddResult::Added;
}

int32_t XrefTable::find(XrefKind kind, const char* id, size_t length) const {
  if (kind == XrefKind::None) return -1;
  size_t key_length = 0;
  while (key_length < length && key_length < kXrefIdMax && id[key_length] != '\0') ++key_length;
  const KindList& kl = list(kind);
  uint16_t n = 0;
  if (key_length <= recstore::FirstNumberIndex::kKeyMax) {
    n = kl.first.find(reinterpret_cast<const uint8_t*>(id), key_length);
  } else {
    const auto found = kl.first_long.find(std::string(id, key_length));
    if (found != kl.first_long.end()) n = found->second;
  }
  return n == 0 ? -1 : n - 1;
}

const uint8_t* XrefTable::entry(XrefKind kind, uint16_t n) const {
  if (kind == XrefKind::None) return nullptr;
  const KindList& kl = list(kind);
  if (n >= kl.count) return nullptr;
  // Blocks never move; only the array of their addresses is reallocated, so entry addresses
  // survive later add() calls.
  return kl.blocks[n / per_block_] + static_cast<size_t>(n % per_block_) * layout::kSize;
}

uint8_t* XrefTable::entry(XrefKind kind, uint16_t n) {
  return const_cast<uint8_t*>(static_cast<const XrefTable*>(this)->entry(kind, n));
}

const char* XrefTable::identifier(XrefKind kind, uint16_t n) const {
  const uint8_t* e = entry(kind, n);
  if (e == nullptr) return "";
  if (e[layout::kLongFlag] == layout::kLongMark) {
    uint32_t number = 0;
    std::memcpy(&number, e + layout::kIdentifier, sizeof number);
    return list(kind).long_ids[number].c_str();
  }
  return reinterpret_cast<const char*>(e + layout::kIdentifier);
}

// A position beyond the count gives the same 0xFFFF as an entry that stores it.
uint16_t XrefTable::value(XrefKind kind, uint16_t n) const {
  const uint8_t* e = entry(kind, n);
  return e == nullptr ? kNoRecord : recstore::get_le16(e + layout::kValue);
}

// The indexes depend on identifiers alone, so they need no update here. A position beyond the
// count is ignored.
void XrefTable::set_value(XrefKind kind, uint16_t n, uint16_t value) {
  uint8_t* e = entry(kind, n);
  if (e != nullptr) recstore::put_le16(e + layout::kValue, value);
}

FamilyTable::~FamilyTable() { platform::guarded_free(entries_); }

bool FamilyTable::allocate(uint16_t count) {
  ORV_DCHECK(entries_ == nullptr);
  // Far memory: the table may exceed 64 KB.
  void* block = platform::guarded_alloc(static_cast<size_t>(count) * sizeof(FamilyEntry),
                                        platform::Region::Far);
  if (block == nullptr) return false;
  entries_ = static_cast<FamilyEntry*>(block);
  // The block is raw memory, so each entry is constructed in place.
  for (uint16_t i = 0; i < count; ++i) new (entries_ + i) FamilyEntry();  // all words 0
  size_ = count;
  made_ = 0;
  return true;
}

// Bounded by size_, not made_: entries not yet handed out can be reached too, with all words 0.
FamilyEntry* FamilyTable::at(uint16_t index) { return index < size_ ? entries_ + index : nullptr; }

// Leaves the entry's words as they are, `number` included; `index` is not written when null is
// returned.
FamilyEntry* FamilyTable::take_next(uint16_t* index) {
  if (made_ >= size_) return nullptr;
  *index = made_;
  return entries_ + made_++;
}

}  // namespace decoder
