// The context checks and value readers that every pass-3 handler shares.
#pragma once

#include <string>

#include "decoder/context.h"

namespace decoder {

// The parent's entry is `parent_entry(d)` of decoder/context.h.

// False (after 510, msg::kAtLevelZero, and the tag) at level 0.
bool not_level_zero(Decoder& d);
// not_level_zero, then true when the parent's kind is `kind`, else
// 511 (msg::kWrongParent) and the tag.
bool parent_is(Decoder& d, ContextKind kind);
// Reads the rest of the line; a character from 33 to 126 among it reports
// 300 (msg::kValueNotAllowed) and the tag.
void expect_no_value(Decoder& d);
// Reads up to and including the first '@', then the identifier up to the
// next '@', the line's end or the end of input; keeps its first
// kIdentifierMax characters. `named`, when given, tells whether the
// characters before the '@' (all of them, when there is none) hold a word of
// a name: a character other than a blank and '/'.
std::string read_pointer(Decoder& d, bool* named = nullptr);
// Writes the label, then the rest of the value (127 as '@'), then a line end.
void echo_value(Decoder& d, const char* label);
// True when the value's first character (peeked) is '@'.
bool value_is_pointer(Decoder& d);

}  // namespace decoder
