// Record numbering.
#include "decoder/numbering.h"

#include <vector>

#include "decoder/context.h"
#include "decoder/records.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

using recstore::RecordKind;

constexpr uint32_t kNumbers = 0x10000;  // every value of the 16-bit field

uint8_t* record(Decoder& d, RecordKind kind, uint16_t n) {
  return kind == RecordKind::Subject ? subject_ptr(d, n) : marriage_ptr(d, n);
}

// What a search of every record for `next` before each assignment gives,
// with one look at each record: the numbers in use are marked first, and
// each number handed out is marked as it goes, so the search that follows
// finds it taken, as it would find it in the record.
void number_kind(Decoder& d, RecordKind kind, uint16_t (*number)(const uint8_t*),
                 void (*set_number)(uint8_t*, uint16_t)) {
  uint16_t count = d.store.count(kind);
  std::vector<bool> used(kNumbers, false);
  for (uint32_t i = 1; i <= count; ++i) {
    used[number(record(d, kind, static_cast<uint16_t>(i)))] = true;
  }
  uint32_t next = 1;
  for (uint32_t i = 1; i <= count; ++i) {
    uint8_t* r = record(d, kind, static_cast<uint16_t>(i));
    if (number(r) != 0) continue;
    // At most count - 1 numbers are held when record i has none, so a free
    // one always lies below 65536.
    while (next < kNumbers && used[next]) ++next;
    if (next >= kNumbers) return;
    set_number(r, static_cast<uint16_t>(next));
    used[next] = true;
  }
}

}  // namespace

void number_records(Decoder& d) {
  number_kind(d, RecordKind::Subject, recstore::subject_fields::number,
              recstore::subject_fields::set_number);
  number_kind(d, RecordKind::Marriage, recstore::marriage_fields::number,
              recstore::marriage_fields::set_number);
  uint8_t* h = d.store.header();
  recstore::header_fields::set_numbered_subjects(h, d.store.count(RecordKind::Subject));
  recstore::header_fields::set_numbered_marriages(h, d.store.count(RecordKind::Marriage));
}

}  // namespace decoder
