/*
 * Turns record numbers into record addresses for the encoder's phases, ending the run when there
 * is none, and tests whether a record is in use. valid_parent joins the two to reduce a parent
 * reference to a usable Subject number or 0.
 */
#include "encoder/access.h"

#include "encoder/stop.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace encoder {
namespace {

using recstore::RecordKind;

// A failed fetch of a Subject or Marriage is usually a failed page mapping:
// its error says more than the generic text.
uint8_t* fetch_or_stop(recstore::RecordStore& store, RecordKind kind, uint16_t n,
                       const char* text) {
  uint8_t* record = store.record_ptr(kind, n);
  if (record != nullptr) return record;
  const char* ems_text = recstore::store_error_text(store.last_ems_error());
  // fatal_stop does not come back, so callers use the address without a null check.
  fatal_stop(ems_text != nullptr ? ems_text : text);
}

}  // namespace

uint8_t* subject_ptr(recstore::RecordStore& store, uint16_t n) {
  return fetch_or_stop(store, RecordKind::Subject, n, "Can't get subject pointer");
}

uint8_t* marriage_ptr(recstore::RecordStore& store, uint16_t n) {
  return fetch_or_stop(store, RecordKind::Marriage, n, "Can't get marriage pointer");
}

uint8_t* footnote_ptr(recstore::RecordStore& store, uint16_t n) {
  uint8_t* record = store.record_ptr(RecordKind::Footnote, n);
  if (record == nullptr) fatal_stop("Can't get footnote pointer");
  return record;
}

bool subject_in_use(const uint8_t* subject) {
  return recstore::subject_fields::number(subject) != 0;
}

bool marriage_in_use(const uint8_t* marriage) {
  return recstore::marriage_fields::number(marriage) != 0;
}

uint16_t valid_parent(recstore::RecordStore& store, uint16_t n) {
  // 0 means no parent and must return before the fetch: records are numbered from 1, so 0 names
  // none.
  if (n == 0) return 0;
  // With Subject 7 numbered 0, a reference to 7 gives 0.
  return subject_in_use(subject_ptr(store, n)) ? n : 0;
}

}  // namespace encoder
