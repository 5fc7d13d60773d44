// NOT YET: the parts of the run that are still to be written. Each stub does
// the least that keeps the run honest and is removed, piece by piece, when
// its real version arrives:
//
//   write_cross_reference_listing   -> the listing; until then none is written
//   has_text_lines, text_file_pass  -> the text files; until then there are none
#include "decoder/context.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/tags/tag_table.h"

namespace decoder {

void write_cross_reference_listing(Decoder&) {}
bool has_text_lines(const Decoder&) { return false; }
void text_file_pass(Decoder&) {}

}  // namespace decoder
