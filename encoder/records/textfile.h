// The external text files of a Subject (notes and source texts that lie
// beside the database, named by recstore/textfile_names.h) as GEDCOM lines
// inside its INDI or title record.
#pragma once

#include <cstdint>

#include "encoder/context.h"

namespace encoder {
namespace records {

// Writes the text file of Subject s (REQUIRES: 1..count) with `extension`,
// when it exists: each paragraph as one line of `level` and `tag`, its
// further lines (and the 80-character parts of longer lines) as CONT lines
// one level deeper. In the UTF-8 output (/CU, GEDCOM 5.5.1) the whole file
// is one line of `tag`, its paragraphs parted by an empty CONT line, and the
// parts of a longer line are CONC lines, cut so that no part ends or begins
// with a blank where the text allows it (encoder/records/conc_pieces.h). Without /R empty
// lines only separate paragraphs and lines beginning with '.' are left out;
// with /R both are written. Bytes below 0x20 are dropped; '@' is escaped. A
// missing file writes nothing.
void write_text_file(Encoder& enc, unsigned level, uint16_t s, const char* tag,
                     const char* extension);

// The texts of an individual, at the end of its INDI record: 1 SOUR from the
// .SRC file, then 1 NOTE from the .TXT file.
void write_individual_texts(Encoder& enc, uint16_t s);

// The text of a title record, at the end of its record: 1 TEXT from the .SRC file.
void write_title_text(Encoder& enc, uint16_t s);

// The Encoder's text_lines writer: one of the two above, as `which` says
// (declared in encoder/context.h).

}  // namespace records
}  // namespace encoder
