// Lines whose text goes to the external text files (notes and source texts
// of individuals and title records).
#pragma once

#include <cstdint>

#include "decoder/context.h"

namespace decoder {

// Lists the current line in the TextList as the first line of a text of
// Subject `subject` and reads the rest of its value away: the text-file pass
// copies it later. No memory for the list is the fatal stop "No memory for
// text list" (severity 10).
void add_text_line(Decoder& d, uint16_t subject);

}  // namespace decoder
