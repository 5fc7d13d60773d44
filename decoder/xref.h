// The XrefTable (identifiers of six kinds and the records behind them) and
// the FamilyTable, filled by passes 1 and 2 and read in pass 3.
//
// Implemented in xref.cpp and xref_flags.cpp (read_flag_names); passes 1 and 2
// are declared in passes.h.
#pragma once

#include <cstdint>
#include <string>

namespace decoder {

struct Decoder;

// Note: the shared note records (0 @N1@ NOTE, 0 @N1@ SNOTE); the value is
// the entry's position + 1, and entry n's text is NoteTexts entry n.
enum class XrefKind : int { Indi = 0, Fam = 1, Sour = 2, Titl = 3, Subm = 4, Note = 5, None = -1 };
constexpr uint16_t kNoRecord = 0xFFFF;

// find_xref: an empty identifier reports 336 (msg::kMissingPointer) with the
// tag; an identifier found in neither kind (or whose value is 0xFFFF in the
// second kind) reports 348 (msg::kUnreferencedPointer) with it.
// Both give 0xFFFF. Identifiers compare exactly, cut to 8 characters.
uint16_t find_xref(Decoder& d, XrefKind kind, XrefKind second, const std::string& id);
// The same lookup without messages: the value, or 0xFFFF when absent.
uint16_t lookup_xref(Decoder& d, XrefKind kind, const std::string& id);

// FamilyEntry: four unsigned 16-bit words.
struct FamilyEntry {
  uint16_t number = 0;    // index + 1
  uint16_t husband = 0;   // Subject, 0 = none
  uint16_t wife = 0;      // Subject, 0 = none
  uint16_t marriage = 0;  // Marriage record, 0 = none yet
};

// Entry i (0-based) of the FamilyTable, or null beyond its end.
FamilyEntry* family_entry(Decoder& d, uint16_t index);

// Reads the rest of the line as flag labels separated by commas (type 1:
// individual flags '*', a-h; type 2: marriage flags x, y, z). Each new label
// goes to the next free flag; labels already there, and labels beyond the
// last flag, change nothing.
void read_flag_names(Decoder& d, unsigned type);

// A FAMC line: marks the family its pointer names, among the FAM identifiers
// registered so far, as one with a child. No message.
void note_famc_target(Decoder& d);

// A CHIL line: whether its value names a child as pass 3 takes it, a pointer
// to an individual registered so far, or a name. Reads the value; no message.
bool chil_names_child(Decoder& d);

// The stop for a FAM line beyond the FamilyTable's end; pass 1 stops with it
// before its 16-bit FAM count would wrap.
[[noreturn]] void stop_family_table_full(Decoder& d);

}  // namespace decoder
