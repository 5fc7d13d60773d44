// Record access with stops.
#include "decoder/records.h"

#include <cstring>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "recstore/dbfile.h"

namespace decoder {
namespace {

using recstore::RecordKind;

// Gives a non-null pointer or ends the run, so callers use the result unchecked.
uint8_t* record_or_stop(Decoder& d, RecordKind kind, uint16_t n, msg::Fatal stop, bool ems_text) {
  uint8_t* record = d.store.record_ptr(kind, n);
  if (record != nullptr) return record;
  recstore::StoreError ems = d.store.last_ems_error();
  // With ems_text set, a pending EMS error replaces the text of `stop`, but the severity still
  // comes from the row of `stop`.
  if (ems_text && ems != recstore::StoreError::kOk) {
    fatal_store_error(d, ems, msg::row(stop).severity);
  }
  fatal_stop(d, stop);
}

// The number is returned only after kOk; `severity` matters only for the stop.
uint16_t add_or_stop(Decoder& d, RecordKind kind, msg::Severity severity) {
  uint16_t n = 0;
  recstore::StoreError err = d.store.add_record(kind, &n);
  if (err != recstore::StoreError::kOk) fatal_store_error(d, err, severity);
  return n;
}

}  // namespace

uint8_t* subject_ptr(Decoder& d, uint16_t n) {
  return record_or_stop(d, RecordKind::Subject, n, msg::kNoSubjectPointer, true);
}

uint8_t* marriage_ptr(Decoder& d, uint16_t n) {
  return record_or_stop(d, RecordKind::Marriage, n, msg::kNoMarriagePointer, true);
}

// Passes false, so a failed lookup stops with kNoFootnotePointer even when an EMS error is
// pending.
uint8_t* footnote_ptr(Decoder& d, uint16_t n) {
  return record_or_stop(d, RecordKind::Footnote, n, msg::kNoFootnotePointer, false);
}

// Leaves every byte zero; new_subject adds the init_subject values on top.
uint16_t new_blank_subject(Decoder& d) {
  uint16_t n = add_or_stop(d, RecordKind::Subject, msg::Severity::kMemory);
  std::memset(subject_ptr(d, n), 0, d.store.record_size(RecordKind::Subject));
  return n;
}

uint16_t new_subject(Decoder& d) {
  uint16_t n = new_blank_subject(d);
  recstore::init_subject(subject_ptr(d, n));
  return n;
}

// Adding can move records, so fetch pointers from subject_ptr or marriage_ptr again afterwards.
uint16_t new_marriage(Decoder& d) {
  uint16_t n = add_or_stop(d, RecordKind::Marriage, msg::Severity::kFile);
  recstore::init_marriage(marriage_ptr(d, n));
  return n;
}

// The zeroed word 0 is what fill_empty_footnotes later takes as a footnote without text.
uint16_t new_footnote(Decoder& d) {
  uint16_t n = add_or_stop(d, RecordKind::Footnote, msg::Severity::kFile);
  std::memset(footnote_ptr(d, n), 0, d.store.record_size(RecordKind::Footnote));
  return n;
}

}  // namespace decoder
