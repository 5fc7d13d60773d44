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
  return store.last_map_error() != StoreError::kOk ? store.last_map_error() : otherwise;
}

// Zero bytes up to `offset`, so that the writer leaves the same gaps that
// section_offset makes the loader skip (versions 0 and 1 only).
StoreError pad_to(platform::File& file, uint32_t* at, uint32_t offset) {
  static const uint8_t kZeros[kSectionAlign] = {};
  if (offset <= *at) return StoreError::kOk;
  if (file.write(kZeros, offset - *at) != platform::IoStatus::Ok) return StoreError::kWriteError;
  *at = offset;
  return StoreError::kOk;
}

// Records on their way to the file, written out in pieces of up to
// kBatchBytes. The file gets the same bytes as with one write per record: a
// full disk takes what fits of a piece as it would of a record, and a piece
// is never written again after a failed write.
class RecordBatch {
 public:
  static constexpr size_t kBatchBytes = 64 * 1024;

  // `record_buffer` (one record, the caller's) serves alone when the large
  // buffer (far memory, at 64 KB) cannot be had, so a run short of memory
  // writes as it always did.
  RecordBatch(platform::File& file, uint8_t* record_buffer, uint16_t record_size)
      : file_(file),
        large_(static_cast<uint8_t*>(platform::guarded_alloc(kBatchBytes, platform::Region::Far))),
        buf_(large_ != nullptr ? large_ : record_buffer),
        capacity_(large_ != nullptr ? kBatchBytes : record_size) {}
  ~RecordBatch() { platform::guarded_free(large_); }
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // Copies the record in at once (its address dies at the next fetch);
  // false when a write has failed.
  bool add(const uint8_t* record, uint16_t size) {
    if (used_ + size > capacity_ && !flush()) return false;
    std::memcpy(buf_ + used_, record, size);
    used_ += size;
    return true;
  }
  // Writes what is collected; false when this or an earlier write failed.
  bool flush() {
    if (failed_) return false;
    if (used_ > 0 && file_.write(buf_, used_) != platform::IoStatus::Ok) failed_ = true;
    used_ = 0;
    return !failed_;
  }

 private:
  platform::File& file_;
  uint8_t* large_;
  uint8_t* buf_;
  size_t capacity_;
  size_t used_ = 0;
  bool failed_ = false;
};

StoreError write_section(RecordStore& store, RecordKind kind, platform::File& file) {
  uint16_t s = store.record_size(kind);
  uint16_t c = store.count(kind);
  if (c == 0) return StoreError::kOk;
  // The near buffer of one record: without it there is no writing at all.
  auto* record_buffer = static_cast<uint8_t*>(platform::guarded_alloc(s, platform::Region::Near));
  if (record_buffer == nullptr) return StoreError::kInsufficientMemory;
  StoreError result = StoreError::kOk;
  {
    RecordBatch batch(file, record_buffer, s);
    for (uint32_t n = 1; n <= c; ++n) {
      const uint8_t* record = store.record_ptr(kind, static_cast<uint16_t>(n));
      if (record == nullptr) {
        // Never write a record we could not read, never report success.
        result = unreachable_error(store, StoreError::kWriteError);
        break;
      }
      if (!batch.add(record, s)) break;
    }
    // The records before a page that does not map reach the file as they
    // always did; should they not fit, that write error is what one write
    // per record would have met first.
    if (!batch.flush()) result = StoreError::kWriteError;
  }
  platform::guarded_free(record_buffer);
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
  if (!has_file_form(store)) return StoreError::kUndefinedType;
  uint32_t at = store.header_size();
  if (file.write(store.header(), at) != platform::IoStatus::Ok) return StoreError::kWriteError;
  for (RecordKind kind : kFileOrder) {
    // Gaps come only before a section that has records.
    if (absent_kind(store, kind) || store.count(kind) == 0) continue;
    StoreError e = pad_to(file, &at, section_offset(store, kind));
    if (e == StoreError::kOk) e = write_section(store, kind, file);
    if (e != StoreError::kOk) return e;
    at += uint32_t{store.count(kind)} * store.record_size(kind);
  }
  return StoreError::kOk;
}

StoreError read_header(RecordStore& store, platform::File& file) {
  std::memset(store.header(), 0, header::kSize);
  // The counts just cleared no longer describe what the indexes hold.
  for (RecordKind kind : kFileOrder) store.reset_intern_index(kind);
  if (!file.seek(0)) return StoreError::kSeekError;
  if (!has_file_form(store)) return StoreError::kUndefinedType;
  if (!read_full(file, store.header(), store.header_size())) return StoreError::kUnexpectedEof;
  if (get_le16(store.header() + header::kMagic) != kMagicByVersion[store.format_version()]) {
    return StoreError::kWrongType;
  }
  return StoreError::kOk;
}

StoreError load_section(RecordStore& store, RecordKind kind, platform::File& file) {
  StoreError e = store.ensure_room(kind);
  if (e != StoreError::kOk) return e;
  store.reset_intern_index(kind);  // the records are about to be replaced
  uint16_t c = store.count(kind);
  if (c == 0) return StoreError::kOk;
  if (!file.seek(section_offset(store, kind))) return StoreError::kSeekError;
  uint16_t s = store.record_size(kind);
  uint16_t p = store.records_per_page(kind);
  uint32_t block = uint32_t{p} * s;
  auto* buf = static_cast<uint8_t*>(platform::guarded_alloc(block, platform::Region::Near));
  if (buf == nullptr) return StoreError::kInsufficientMemory;
  // One read per page, copied to the page's first record: each block fills
  // exactly one page, so no copy crosses a page border.
  uint32_t remaining = uint32_t{c} * s;
  uint32_t k = 1;
  StoreError result = StoreError::kOk;
  while (remaining > 0) {
    uint32_t piece = std::min(remaining, block);
    if (!read_full(file, buf, piece)) {
      result = StoreError::kUnexpectedEof;
      break;
    }
    uint8_t* page = store.record_ptr(kind, static_cast<uint16_t>(k));
    if (page == nullptr) {
      result = unreachable_error(store, StoreError::kEmsMisc);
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
