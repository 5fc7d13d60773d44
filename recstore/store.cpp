// The paged record store: pages of `page_size` bytes per kind, from the
// emulated expanded memory manager while it has pages, else from the heap.
#include "recstore/store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/ems.h"
#include "platform/memory.h"
#include "recstore/coding.h"

namespace recstore {
namespace {

namespace ems = platform::ems;

constexpr uint16_t kEmsPageSize = 16384;
constexpr uint16_t kNoRoomCount = 0xFFFF;  // a count that can no longer grow
constexpr uint16_t kNotSetUp = 3;

// Per format version: the header size, then the record size of kinds 1 to
// 6; 0 = the kind does not exist in that version.
constexpr uint16_t kRecordSizes[3][7] = {
    {16, 50, 8, 16, 20, 0, 0},
    {272, 64, 8, 16, 32, 8, 32},
    {272, 75, 8, 16, 33, 8, 32},
};

// The physical frame page each kind is mapped into. The three text kinds
// share page 3, so their addresses go stale at each other's fetches.
constexpr uint8_t kPhysicalPage[kKindCount] = {0, 3, 3, 1, 3, 2};

// Device information bit 7: a character device, not a file of that name.
constexpr uint16_t kCharacterDevice = 0x0080;
constexpr uint8_t kDeviceReady = 0xFF;
constexpr uint8_t kMinMajorVersion = 3;

bool kind_absent_in_v0(RecordKind kind) {
  return kind == RecordKind::NoteChunk || kind == RecordKind::Footnote;
}

}  // namespace

RecordStore::RecordStore() { update_layouts(); }

RecordStore::~RecordStore() { release_store(); }

uint16_t RecordStore::header_size() const {
  return format_version_ < kNotSetUp ? kRecordSizes[format_version_][0] : 0;
}

uint16_t RecordStore::record_size(RecordKind kind) const {
  if (format_version_ >= kNotSetUp) return 0;
  return kRecordSizes[format_version_][static_cast<int>(kind)];
}

uint16_t RecordStore::records_per_page(RecordKind kind) const {
  uint16_t s = record_size(kind);
  return s == 0 ? uint16_t{0} : static_cast<uint16_t>(page_size_ / s);
}

// With m = ceil(2^32 / p), (i * m) >> 32 is i / p for every i below 2^16
// when p is below 2^16: the excess of m over 2^32 / p adds less than
// i / 2^32 < 1/p to i / p, too little to reach the next whole number.
void RecordStore::update_layouts() {
  for (RecordKind kind : kFileOrder) {
    Layout& layout = layouts_[kind_index(kind)];
    layout.size = record_size(kind);
    layout.per_page = records_per_page(kind);
    const uint64_t p = layout.per_page;
    layout.per_page_inverse = p == 0 ? 0 : ((uint64_t{1} << 32) + p - 1) / p;
  }
}

uint16_t RecordStore::count(RecordKind kind) const {
  return get_le16(header_ + header::count_offset(kind));
}

void RecordStore::set_count(RecordKind kind, uint16_t n) {
  put_le16(header_ + header::count_offset(kind), n);
  trim_index(kind);
}

void RecordStore::reset_intern_index(RecordKind kind) {
  InternIndex& index = intern_[kind_index(kind)];
  index.first.clear();
  index.indexed = 0;
}

// Entries for records that no longer exist would be found by lookups.
void RecordStore::trim_index(RecordKind kind) {
  if (count(kind) < intern_[kind_index(kind)].indexed) reset_intern_index(kind);
}

void RecordStore::detect_ems() {
  // Pages already handed out keep their size; changing it now would move
  // every record. Programs call this before the first record.
  for (const PageTable& t : tables_) {
    if (t.page_count != 0) return;
  }
  // The probe opens "EMMXXXX0" and closes it again itself.
  ems::DeviceProbe probe = ems::probe_device();
  if (!probe.opened) return;
  if (!probe.info_ok || (probe.device_info & kCharacterDevice) == 0) return;
  if (!probe.status_ok || probe.output_status != kDeviceReady) return;
  uint8_t version = 0;
  if (ems::get_version(&version) != 0 || (version >> 4) < kMinMajorVersion) return;
  uint8_t* frame = nullptr;
  if (ems::get_page_frame(&frame) != 0 || frame == nullptr) return;
  ems_frame_ = frame;
  page_size_ = kEmsPageSize;
  update_layouts();
}

StoreError RecordStore::ensure_room(RecordKind kind) {
  if (format_version_ == 0 && kind_absent_in_v0(kind)) return StoreError::kIncorrectFormat;
  trim_index(kind);
  uint16_t c = count(kind);
  if (c == kNoRoomCount) return StoreError::kSubfileOverflow;
  uint16_t needed = 0;
  if (c != 0) {
    uint16_t p = records_per_page(kind);
    if (p == 0) return StoreError::kUndefinedType;  // no layout (store not set up)
    needed = static_cast<uint16_t>((c + p - 1u) / p);
  }
  PageTable& t = tables_[kind_index(kind)];
  if (needed > t.page_count) return grow(kind, needed);
  if (needed < t.page_count) return shrink(kind, needed, false);
  return StoreError::kOk;
}

StoreError RecordStore::grow(RecordKind kind, uint16_t needed) {
  PageTable& t = tables_[kind_index(kind)];
  void* block =
      platform::guarded_realloc(t.slots, size_t{needed} * sizeof(PageSlot), platform::Region::Near);
  if (block == nullptr) return StoreError::kInsufficientMemory;
  t.slots = static_cast<PageSlot*>(block);
  while (t.page_count < needed) {
    if (ems_frame_ != nullptr) {
      bool done = false;
      StoreError e = add_ems_pages(t, needed, &done);
      if (e != StoreError::kOk) return e;
      if (done) continue;
    }
    // No expanded memory, or none left: a heap page. Zeroed, so that the
    // unused tail of a page and records not yet written read as 0.
    void* page = platform::guarded_alloc(page_size_, platform::Region::Far);
    if (page == nullptr) return StoreError::kInsufficientMemory;
    std::memset(page, 0, page_size_);
    new (&t.slots[t.page_count]) PageSlot{static_cast<uint8_t*>(page), 0, 0};
    ++t.page_count;
  }
  return StoreError::kOk;
}

// Takes as many of the missing pages as the manager has free under one new
// handle. *done is false when the manager has no page left (the heap takes
// over).
StoreError RecordStore::add_ems_pages(PageTable& t, uint16_t needed, bool* done) {
  uint16_t free_pages = 0;
  uint16_t total_pages = 0;
  uint8_t status = ems::get_unallocated_pages(&free_pages, &total_pages);
  if (status != 0) return ems_status_error(status);
  if (free_pages == 0) return StoreError::kOk;
  uint16_t m = std::min<uint16_t>(free_pages, static_cast<uint16_t>(needed - t.page_count));
  uint16_t handle = 0;
  status = ems::allocate_pages(m, &handle);
  if (status != 0) return ems_status_error(status);
  for (uint16_t j = 0; j < m; ++j) {
    new (&t.slots[t.page_count + j]) PageSlot{nullptr, j, handle};
  }
  t.page_count = static_cast<uint16_t>(t.page_count + m);
  *done = true;
  return StoreError::kOk;
}

StoreError RecordStore::shrink(RecordKind kind, uint16_t needed, bool keep_going) {
  PageTable& t = tables_[kind_index(kind)];
  StoreError first_error = StoreError::kOk;
  while (t.page_count > needed) {
    PageSlot& slot = t.slots[t.page_count - 1];
    --t.page_count;
    if (slot.far_page != nullptr) {
      platform::guarded_free(slot.far_page);
    } else if (slot.logical_page == 0) {
      // The handle's other pages lie above this one and were passed already.
      uint8_t status = ems::release_handle(slot.ems_handle);
      if (status != 0) {
        if (!keep_going) return ems_status_error(status);
        if (first_error == StoreError::kOk) first_error = ems_status_error(status);
      }
    }
  }
  if (needed == 0) {
    platform::guarded_free(t.slots);
    t.slots = nullptr;
  } else {
    // A failed shrink of the block keeps the larger one, which is harmless.
    void* block = platform::guarded_realloc(t.slots, size_t{needed} * sizeof(PageSlot),
                                            platform::Region::Near);
    if (block != nullptr) t.slots = static_cast<PageSlot*>(block);
  }
  return first_error;
}

StoreError RecordStore::add_record(RecordKind kind, uint16_t* n) {
  *n = 0;
  uint16_t c = count(kind);
  // A count left at 0xFFFF by an earlier failure must not wrap to 0, which
  // would free every page of the kind.
  if (c == kNoRoomCount) return StoreError::kSubfileOverflow;
  set_count(kind, static_cast<uint16_t>(c + 1));
  StoreError e = ensure_room(kind);
  if (e == StoreError::kOk) *n = static_cast<uint16_t>(c + 1);
  return e;
}

uint8_t* RecordStore::record_ptr(RecordKind kind, uint16_t n) {
  last_map_error_ = StoreError::kOk;
  const Layout& layout = layouts_[kind_index(kind)];
  if (layout.per_page == 0 || n == 0 || n > count(kind)) return nullptr;
  const uint32_t i = n - 1u;
  const uint32_t index = static_cast<uint32_t>((i * layout.per_page_inverse) >> 32);
  const PageTable& t = tables_[kind_index(kind)];
  // A count raised without ensure_room (a header just read, a failed grow)
  // may name records whose page does not exist.
  if (index >= t.page_count) return nullptr;
  const PageSlot& slot = t.slots[index];
  uint8_t* base = slot.far_page;
  if (base == nullptr) {
    if (ems_frame_ == nullptr) return nullptr;
    uint8_t physical = kPhysicalPage[kind_index(kind)];
    uint8_t status = ems::map_page(physical, slot.logical_page, slot.ems_handle);
    if (status != 0) {
      last_map_error_ = ems_status_error(status);
      // Only the four kinds the decoder's accessors report set this.
      if (static_cast<int>(kind) <= static_cast<int>(RecordKind::Marriage)) {
        last_ems_error_ = last_map_error_;
      }
      return nullptr;
    }
    base = ems_frame_ + size_t{physical} * ems::kPageBytes;
  }
  return base + (i - index * layout.per_page) * layout.size;
}

bool RecordStore::holds(RecordKind kind, const uint8_t* p) const {
  const Layout& layout = layouts_[kind_index(kind)];
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  const auto inside = [&](const uint8_t* page) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(page);
    return page != nullptr && at >= begin && at - begin < size_t{layout.per_page} * layout.size;
  };
  if (ems_frame_ != nullptr &&
      inside(ems_frame_ + size_t{kPhysicalPage[kind_index(kind)]} * ems::kPageBytes)) {
    return true;
  }
  const PageTable& t = tables_[kind_index(kind)];
  for (uint16_t i = 0; i < t.page_count; ++i) {
    if (inside(t.slots[i].far_page)) return true;
  }
  return false;
}

const uint8_t* RecordStore::fetch_text16(RecordKind kind, uint16_t n) {
  if (kind != RecordKind::NameChunk && kind != RecordKind::NoteChunk) return nullptr;
  std::memset(text16_, 0, sizeof text16_);
  const uint8_t* first = record_ptr(kind, n);
  if (first == nullptr) return nullptr;
  // Copied at once: the next fetch may map another page over it.
  std::memcpy(text16_, first, chunk::kSize);
  for (unsigned i = 0; i < chunk::kSize; ++i) {
    if (text16_[i] & chunk::kLastBit) return text16_;
  }
  const uint8_t* second = record_ptr(kind, static_cast<uint16_t>(n + 1));
  if (second == nullptr) return nullptr;
  std::memcpy(text16_ + chunk::kSize, second, chunk::kSize);
  return text16_;
}

void RecordStore::release_store() {
  // Every page and handle goes back even when one release fails: nothing
  // else could give them back later.
  for (RecordKind kind : kFileOrder) {
    put_le16(header_ + header::count_offset(kind), 0);
    (void)shrink(kind, 0, true);
    reset_intern_index(kind);
  }
}

}  // namespace recstore
