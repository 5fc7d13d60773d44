// Record access with stops.
#include "decoder/records.h"

#include <cstring>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "recstore/dbfile.h"

namespace decoder {
namespace {

using recstore::RecordKind;

uint8_t* record_or_stop(Decoder& d, RecordKind kind, uint16_t n, const char* text, bool ems_text) {
  uint8_t* record = d.store.record_ptr(kind, n);
  if (record != nullptr) return record;
  recstore::StoreError ems = d.store.last_ems_error();
  if (ems_text && ems != recstore::StoreError::kOk) text = recstore::store_error_text(ems);
  fatal_stop(d, kSeverityFile, text);
}

uint16_t add_or_stop(Decoder& d, RecordKind kind, uint16_t severity) {
  uint16_t n = 0;
  recstore::StoreError err = d.store.add_record(kind, &n);
  if (err != recstore::StoreError::kOk) fatal_stop(d, severity, recstore::store_error_text(err));
  return n;
}

}  // namespace

uint8_t* subject_ptr(Decoder& d, uint16_t n) {
  return record_or_stop(d, RecordKind::Subject, n, "Can't get subject pointer", true);
}

uint8_t* marriage_ptr(Decoder& d, uint16_t n) {
  return record_or_stop(d, RecordKind::Marriage, n, "Can't get marriage pointer", true);
}

uint8_t* footnote_ptr(Decoder& d, uint16_t n) {
  return record_or_stop(d, RecordKind::Footnote, n, "Can't get footnote pointer", false);
}

uint16_t new_blank_subject(Decoder& d) {
  uint16_t n = add_or_stop(d, RecordKind::Subject, kSeverityMemory);
  std::memset(subject_ptr(d, n), 0, d.store.record_size(RecordKind::Subject));
  return n;
}

uint16_t new_subject(Decoder& d) {
  uint16_t n = new_blank_subject(d);
  recstore::init_subject(subject_ptr(d, n));
  return n;
}

uint16_t new_marriage(Decoder& d) {
  uint16_t n = add_or_stop(d, RecordKind::Marriage, kSeverityFile);
  recstore::init_marriage(marriage_ptr(d, n));
  return n;
}

uint16_t new_footnote(Decoder& d) {
  uint16_t n = add_or_stop(d, RecordKind::Footnote, kSeverityFile);
  std::memset(footnote_ptr(d, n), 0, d.store.record_size(RecordKind::Footnote));
  return n;
}

}  // namespace decoder
