// The decoder's record access: the record store's routines with the stops
// that the handlers and passes rely on. A failure is a fatal stop, so callers
// always get a record.
//
// Addresses stay valid only until the next fetch of a kind that shares the
// record's expanded memory page (Subject, Marriage and Footnote each have a
// page of their own; NameChunk, PlaceEntry and NoteChunk share one), and for
// heap pages until the kind shrinks.
#pragma once

#include <cstdint>

namespace decoder {

struct Decoder;

// Record n; a null record_ptr stops the run (severity 4) with the text of the
// store's last expanded memory error, or msg::kNoSubjectPointer /
// msg::kNoMarriagePointer. Footnotes always stop with msg::kNoFootnotePointer.
uint8_t* subject_ptr(Decoder& d, uint16_t n);
uint8_t* marriage_ptr(Decoder& d, uint16_t n);
uint8_t* footnote_ptr(Decoder& d, uint16_t n);

// A new Subject with all bytes 0 (a title record); failure to make room is
// fatal with severity 10. Returns its number.
uint16_t new_blank_subject(Decoder& d);
// A new Subject with the empty-slot defaults.
uint16_t new_subject(Decoder& d);
// A new Marriage with its defaults; a new Footnote of 16 zero words. Failure
// to make room is fatal with severity 4.
uint16_t new_marriage(Decoder& d);
uint16_t new_footnote(Decoder& d);

}  // namespace decoder
