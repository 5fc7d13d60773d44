// The record phases the driver runs, in this order, once the database is
// loaded: the header (after "Writing header to %s"), the two family phases
// (encoder/family_array.h), footnotes, subjects, families and the trailer.
//
// The record writers live in encoder/records/. Each writes its lines with
// enc.write_line (xref_id and escape_at from encoder/writer.h), fetches
// records through the stopping accessors of encoder/access.h and stops with
// fatal_stop (encoder/stop.h). The driver prints the phase texts and
// counters; the writers print nothing.
//
// Implemented in phases.cpp and, for the record writers, records/header.cpp, records/footnote.cpp
// and records/subjects.cpp.
#pragma once

#include <cstdint>

#include "encoder/context.h"

namespace encoder {

// HEAD, then SUBM when SUBDATA.HDR is usable, then SUBN when a submission
// type was given.
void write_header(Encoder& enc);

// The driver writes only the footnotes that something in use refers to
// (records::FootnoteRefs).
// Footnote f as the SOUR record @S<f+1>@.
void write_footnote(Encoder& enc, uint16_t f);

// Subject s (1..count, in use) as an INDI record or a title record.
void write_subject(Encoder& enc, uint16_t s);

// FamilyArray entry l (0..count-1) is written as the FAM record @F<l>@ by
// records::write_family with the lookups the phase builds once.

// 0 TRLR, the last line of the output.
void write_trailer(Encoder& enc);

}  // namespace encoder
