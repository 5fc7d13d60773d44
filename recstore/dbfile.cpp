// Writing and reading the database file: the header image, then the six
// sections in kind order, each record byte for byte as it sits in its page.
#include "recstore/dbfile.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "recstore/coding.h"

namespace recstore {
namespace {

constexpr uint16_t kMagicByVersion[3] = {header::kMagicV0, header::kMagicV1, header::kMagicV2};
constexpr uint32_t kSectionAlign = 16;  // versions 0 and 1, sections 2 to 4

// Versions 0 and 2 have a file form here; version 1 (and a store not yet set
// up) has none.
bool has_file_form(const RecordStore& store) {
  return store.format_version() == 0 || store.format_version() == 2;
}

bool absent_kind(const RecordStore& store, RecordKind kind) { return store.record_size(kind) == 0; }

// Reads exactly n bytes; false when the file ends (or fails) before.
bool read_full(platform::File& file, uint8_t* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    size_t got = 0;
    platform::IoStatus st = file.read(buf + done, n - done, &got);
    if (st != platform::IoStatus::Ok || got == 0) return false;
    done += got;
  }
  return true;
}

// The code for a record within its count that record_ptr did not give: the
// failed mapping's own code (kinds 5 and 6 do not set last_ems_error), else
// `otherwise` (a page that is missing because an earlier grow failed).
StoreError unreachable_error(const RecordStore& store, StoreError otherwise) {
  return store.last_map_error() != kOk ? store.last_map_error() : otherwise;
}

// Zero bytes up to `offset`, so that the writer leaves the same gaps that
// section_offset makes the loader skip (versions 0 and 1 only).
StoreError pad_to(platform::File& file, uint32_t* at, uint32_t offset) {
  static const uint8_t kZeros[kSectionAlign] = {};
  if (offset <= *at) return kOk;
  if (file.write(kZeros, offset - *at) != platform::IoStatus::Ok) return kWriteError;
  *at = offset;
  return kOk;
}

StoreError write_section(RecordStore& store, RecordKind kind, platform::File& file) {
  uint16_t s = store.record_size(kind);
  uint16_t c = store.count(kind);
  if (c == 0) return kOk;
  // One record at a time through a near buffer, as a copy out of a mapped
  // page must not outlive the next mapping.
  auto* buf = static_cast<uint8_t*>(platform::guarded_alloc(s, platform::Region::Near));
  if (buf == nullptr) return kInsufficientMemory;
  StoreError result = kOk;
  for (uint32_t n = 1; n <= c; ++n) {
    const uint8_t* record = store.record_ptr(kind, static_cast<uint16_t>(n));
    if (record == nullptr) {
      // Never write a record we could not read, never report success.
      result = unreachable_error(store, kWriteError);
      break;
    }
    std::memcpy(buf, record, s);
    if (file.write(buf, s) != platform::IoStatus::Ok) {
      result = kWriteError;
      break;
    }
  }
  platform::guarded_free(buf);
  return result;
}

}  // namespace

uint32_t section_offset(const RecordStore& store, RecordKind kind) {
  uint32_t offset = store.header_size();
  bool rounded = store.format_version() < 2;
  for (RecordKind k : kFileOrder) {
    if (k == kind) break;
    offset += uint32_t{store.count(k)} * store.record_size(k);
    // In the old versions the sections after the Subjects, up to the
    // Marriages, start on a 16-byte boundary; 32-bit arithmetic throughout.
    int next = kind_index(k) + 1;
    if (rounded && next <= kind_index(RecordKind::Marriage)) {
      offset = (offset + kSectionAlign - 1) / kSectionAlign * kSectionAlign;
    }
  }
  return offset;
}

StoreError write_database(RecordStore& store, platform::File& file) {
  if (!has_file_form(store)) return kUndefinedType;
  uint32_t at = store.header_size();
  if (file.write(store.header(), at) != platform::IoStatus::Ok) return kWriteError;
  for (RecordKind kind : kFileOrder) {
    // Gaps come only before a section that has records.
    if (absent_kind(store, kind) || store.count(kind) == 0) continue;
    StoreError e = pad_to(file, &at, section_offset(store, kind));
    if (e == kOk) e = write_section(store, kind, file);
    if (e != kOk) return e;
    at += uint32_t{store.count(kind)} * store.record_size(kind);
  }
  return kOk;
}

StoreError read_header(RecordStore& store, platform::File& file) {
  std::memset(store.header(), 0, header::kSize);
  // The counts just cleared no longer describe what the indexes hold.
  for (RecordKind kind : kFileOrder) store.reset_intern_index(kind);
  if (!file.seek(0)) return kSeekError;
  if (!has_file_form(store)) return kUndefinedType;
  if (!read_full(file, store.header(), store.header_size())) return kUnexpectedEof;
  if (get_le16(store.header() + header::kMagic) != kMagicByVersion[store.format_version()]) {
    return kWrongType;
  }
  return kOk;
}

StoreError load_section(RecordStore& store, RecordKind kind, platform::File& file) {
  StoreError e = store.ensure_room(kind);
  if (e != kOk) return e;
  store.reset_intern_index(kind);  // the records are about to be replaced
  uint16_t c = store.count(kind);
  if (c == 0) return kOk;
  if (!file.seek(section_offset(store, kind))) return kSeekError;
  uint16_t s = store.record_size(kind);
  uint16_t p = store.records_per_page(kind);
  uint32_t block = uint32_t{p} * s;
  auto* buf = static_cast<uint8_t*>(platform::guarded_alloc(block, platform::Region::Near));
  if (buf == nullptr) return kInsufficientMemory;
  // One read per page, copied to the page's first record: each block fills
  // exactly one page, so no copy crosses a page border.
  uint32_t remaining = uint32_t{c} * s;
  uint32_t k = 1;
  StoreError result = kOk;
  while (remaining > 0) {
    uint32_t piece = std::min(remaining, block);
    if (!read_full(file, buf, piece)) {
      result = kUnexpectedEof;
      break;
    }
    uint8_t* page = store.record_ptr(kind, static_cast<uint16_t>(k));
    if (page == nullptr) {
      result = unreachable_error(store, kEmsMisc);
      break;
    }
    std::memcpy(page, buf, piece);
    k += p;
    remaining -= piece;
  }
  platform::guarded_free(buf);
  return result;
}

}  // namespace recstore
