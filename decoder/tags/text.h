// Lines whose text goes to the external text files (notes and source texts
// of individuals and title records), and the texts of the shared notes.
//
// Implemented in text.cpp, note.cpp and later_name.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "decoder/context.h"

namespace decoder {

// Lists the current line in the TextList as the first line of a text of
// Subject `subject` and reads the rest of its value away: the text-file pass
// copies it later. No memory for the list is the fatal stop
// msg::kNoTextListMemory.
void add_text_line(Decoder& d, uint16_t subject);

// The stop when the lists the text files are made from (the TextList, the
// CONC lines, the shared notes' texts) cannot grow: msg::kNoTextListMemory.
[[noreturn]] void stop_no_text_memory(Decoder& d);

// Appends the rest of the line as the text files get it: AccentCodes as
// code page 437, the literal '@' as '@', every other character as it is;
// no line end.
void append_text_value(Decoder& d, std::string* text);

// The shared notes (note.cpp). A NOTE or SNOTE line with an identifier at
// level 0 opens its note record and keeps its text; CONT and CONC lines
// under the record add their values to it (a CONT on a new line).
void open_note_record(Decoder& d);
void add_to_note_record(Decoder& d, const LevelEntry& record, bool new_line);
// `1 NOTE @N1@` under an individual: lists the line with the note, whose
// whole text the text-file pass writes there; 313 when there is no such note.
void point_to_note(Decoder& d, uint16_t subject);

// A NAME line of an individual whose first NAME gave its name
// (later_name.cpp): reports 326 and keeps "Also known as: " and the name
// (without its slashes) for the individual's note file, where the line
// stands among its notes; a TYPE line below it (take_name_type) adds
// " (type)". A value without words does nothing.
void keep_later_name(Decoder& d, uint16_t subject);

// A TYPE line below a later NAME: its value, the kind of name, is kept with
// the name. False (nothing read) for a TYPE line anywhere else.
bool take_name_type(Decoder& d);

}  // namespace decoder
