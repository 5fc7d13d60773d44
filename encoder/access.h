// The stopping record accessors and the record tests every phase shares.
//
// An address from these accessors stays valid only until the next fetch of
// a record that shares its expanded memory page: another record of the same
// kind, or, for NameChunk, PlaceEntry and NoteChunk, any record of these
// three kinds. Fetch again after any call that may have fetched one.
#pragma once

#include <cstdint>

#include "recstore/dbfile.h"
#include "recstore/store.h"

namespace encoder {

// Record n (1..count) of the kind. When the store gives no address the run
// stops (exit 4): for Subjects and Marriages with the text of the store's
// last expanded memory error when there is one, otherwise "Can't get subject
// pointer" / "Can't get marriage pointer"; for Footnotes always "Can't get
// footnote pointer".
uint8_t* subject_ptr(recstore::RecordStore& store, uint16_t n);
uint8_t* marriage_ptr(recstore::RecordStore& store, uint16_t n);
uint8_t* footnote_ptr(recstore::RecordStore& store, uint16_t n);

// A Subject or Marriage is in use when its number is not 0; records not in
// use are skipped by every phase.
bool subject_in_use(const uint8_t* subject);
bool marriage_in_use(const uint8_t* marriage);
// A Subject whose first two bytes are 0 holds a source title.
using recstore::is_title_record;

// A parent reference (father, mother, husband, wife) counts when it is 0 or
// names a Subject in use; otherwise it is treated as 0. A reference above
// the Subject count stops the run through subject_ptr.
uint16_t valid_parent(recstore::RecordStore& store, uint16_t n);

}  // namespace encoder
