// The TagTable: one row for each GEDCOM tag the decoder knows, carrying what
// every pass does with a line of that tag: what an identifier on it
// registers and what pass 1 takes from it, its part in the FamilyTable of
// pass 2 (the family lines, the marriage mark), its pass-3 handler, its part
// in the texts, and what the reader makes of it. The reader finds a line's
// row once (GedcomLine::match); the passes ask it and never compare the
// spelling of a tag.
//
// The first 79 rows are the tags of the old dialect, in their fixed order;
// the tags of today's files that gedimp reads follow them.
//
// A handler is called with the line's GedcomLine in place and the character
// reader standing at the first character of the value (or at the line's end).
// It reads as much of the value as it needs, sets the pending LevelStack
// entry, and may leave characters unread (the driver reports them).
//
// Implemented in tag_table.cpp (the table, the lookups); the handlers in event_details.cpp,
// event_handlers.cpp, today_event.cpp, family.cpp, header.cpp, individual.cpp,
// individual_fields.cpp, individual_flags.cpp, individual_links.cpp, source.cpp, source_title.cpp,
// text.cpp, note.cpp, gedcom55.cpp and later_name.cpp.
#pragma once

#include <cstdint>

#include "decoder/xref.h"

namespace decoder {

struct Decoder;
using TagHandler = void (*)(Decoder&);

// What pass 1 takes from a line besides its identifier.
enum class Pass1Take : uint8_t {
  None,
  Sex,         // the sex of the individual above, from the value
  Living,      // the individual above is living
  FlagLabels,  // the labels of the flags of the individual or family above
  Footnote,    // counted as a footnote-making line unless its value is a pointer
  Date,        // the value is a date: pass 1 looks whether the file double-dates
};

// A line's part in the FamilyTable. Pass 1 counts the Family lines, pass 2
// makes an entry for each and gives it the Husband and Wife lines' spouses,
// pass 3 counts them again for the k-th family's entry.
enum class FamilyRole : uint8_t { None, Family, Husband, Wife };

// A line's part in the texts of the text files and the footnotes.
enum class TextRole : uint8_t {
  None,
  Continues,  // a further line of the text above
  Joins,      // continues the line above on the same line
  Note,       // a note: its text goes to the individual's .TXT file
};

// What the reader and the checks around the passes make of a line.
enum class LineRole : uint8_t {
  None,
  Head,     // the header: the first line should be it
  Trailer,  // ends the input
  CharSet,  // names the input's character set (read by the look at the header)
  Gedcom,   // the header's GEDCOM version and form follow below it
  Version,  // a version below the Gedcom line
};

enum class Dialect : uint8_t { Old, Today };

// A line's part in the events of today's dialect that have no row of their
// own in the database: pass 1 counts them by kind, and the kinds it chooses
// become the database's user events.
enum class EventRole : uint8_t {
  None,
  Named,  // an event or fact of today's dialect; the row's event_name names its kind
  Typed,  // EVEN, FACT: the TYPE line below names the kind (event_name when there is none)
  Type,   // the TYPE line that names the kind of the event above
};

// The first three fields are those of every row; the rest say what the
// passes do with the line and default to nothing.
struct TagRow {
  TagHandler handler;       // pass 3; null: the tag is reported as unidentified
  char tag[8];              // up to 4 characters, NUL padded
  uint16_t makes_marriage;  // 1: under a FAM line it gives the family a Marriage (pass 2)
  XrefKind registers = XrefKind::None;  // what an identifier on the line registers (pass 1)
  Pass1Take pass1 = Pass1Take::None;
  FamilyRole family = FamilyRole::None;
  TextRole text = TextRole::None;
  LineRole line = LineRole::None;
  Dialect dialect = Dialect::Old;
  // False: the row takes only its own tag, not a longer one beginning with it.
  bool takes_longer_tags = true;
  EventRole event = EventRole::None;
  // Named and Typed rows: the kind's name, at most 12 characters.
  const char* event_name = nullptr;
};

// The 79 rows of the old dialect, then today's: 104 rows in all.
constexpr int kTagCount = 79;
constexpr int kTodayTagCount = 28;
constexpr int kTagRowCount = kTagCount + kTodayTagCount;
extern const TagRow kTagTable[kTagRowCount];

// The rows of tags that no row of the table takes. They have no handler
// and no part in any pass, except that an identifier on a tag beginning
// with FAM registers a family, as on every tag that begins with the name of
// an identifier's kind (FAMX as FAMS).
extern const TagRow kUnlistedTag;
extern const TagRow kUnlistedFamilyTag;

// A line's tag as the table sees it: the row that takes it and whether the
// tag is the row's own. The accessors give what each pass does with the
// line. A row takes a tag that equals its own over at most four characters
// (the comparison stops at the first difference or the first NUL): a
// four-letter row tag takes every tag that begins with it (NOTES is NOTE,
// CONTINUED is CONT), a three-letter one only itself (SEXX is not SEX). Some
// parts belong to the row's own tag alone: SOURCE makes no footnote count,
// HUSBAND names no husband, HEADER is no header.
struct TagMatch {
  const TagRow* row = &kUnlistedTag;
  bool own = false;  // the tag is the row's own, not a longer one beginning with it

  TagHandler handler() const { return row->handler; }
  bool makes_marriage() const { return row->makes_marriage == 1; }
  // What an identifier on the line registers: a note's only at level 0;
  // None reports 005.
  XrefKind identifier_kind(uint16_t level) const {
    if (row->registers == XrefKind::Note && level != 0) return XrefKind::None;
    return row->registers;
  }
  // The footnote count on the row's own tag only.
  Pass1Take pass1_take() const {
    return row->pass1 == Pass1Take::Footnote && !own ? Pass1Take::None : row->pass1;
  }
  FamilyRole family_role() const { return own ? row->family : FamilyRole::None; }
  TextRole text_role() const { return row->text; }
  LineRole line_role() const { return own ? row->line : LineRole::None; }
  EventRole event_role() const { return row->event; }
};

// The row that takes `tag`, the first in table order.
TagMatch match_tag(const char* tag);
// The reader's form of it for the line's tag buffer: a tag beginning FAMI
// is first cut to FAM (FAMILY is FAM).
TagMatch match_line_tag(char* tag);
// The row of kTagTable that takes `tag`; null if none. Pass 3 dispatches on
// the reader's match; a test's own lookup falls back to this.
const TagRow* find_tag(const char* tag);
// True when the tag buffer, as it stands, begins with the trailer's first
// three characters (TRL): a file that ends after such a line is the last
// volume of the input.
bool tag_ends_input_volumes(const char* tag);

// Handlers, one per row (PLAC/TEMP, BARM/BASM, NOTE/SNOTE and VERS/FORM
// share theirs).
// Individual tags (decoder/tags/individual*.cpp)
void handle_indi(Decoder&);
void handle_name(Decoder&);
void handle_sex(Decoder&);
void handle_fams(Decoder&);
void handle_famc(Decoder&);
void handle_moth(Decoder&);
void handle_fath(Decoder&);
void handle_refn(Decoder&);
void handle_numb(Decoder&);
void handle_lvg(Decoder&);
void handle_chan(Decoder&);
void handle_fost(Decoder&);
void handle_ille(Decoder&);
void handle_stil(Decoder&);
void handle_attr(Decoder&);
void handle_anci(Decoder&);
void handle_desi(Decoder&);
void handle_occu(Decoder&);
// Family tags (decoder/tags/family*.cpp)
void handle_fam(Decoder&);
void handle_husb(Decoder&);
void handle_wife(Decoder&);
void handle_chil(Decoder&);
// Event tags (decoder/tags/event*.cpp)
void handle_birt(Decoder&);
void handle_deat(Decoder&);
void handle_chr(Decoder&);
void handle_buri(Decoder&);
void handle_date(Decoder&);
void handle_bapl(Decoder&);
void handle_endl(Decoder&);
void handle_adop(Decoder&);
void handle_bic(Decoder&);
void handle_plac(Decoder&);  // PLAC and TEMP
void handle_marr(Decoder&);
void handle_slgs(Decoder&);
void handle_slgc(Decoder&);
void handle_div(Decoder&);
void handle_anul(Decoder&);
void handle_bapm(Decoder&);
void handle_barm(Decoder&);  // BARM and BASM
void handle_cens(Decoder&);
void handle_fcom(Decoder&);
void handle_divf(Decoder&);
void handle_empl(Decoder&);
void handle_enga(Decoder&);
void handle_grad(Decoder&);
void handle_immi(Decoder&);
void handle_marb(Decoder&);
void handle_marc(Decoder&);
void handle_marl(Decoder&);
void handle_prob(Decoder&);
void handle_pasl(Decoder&);
void handle_resi(Decoder&);
void handle_reti(Decoder&);
void handle_mars(Decoder&);
void handle_quay(Decoder&);
void handle_conf(Decoder&);
// Today's events without a row of their own, by the user event their kind
// got (decoder/tags/today_event.cpp); TYPE names the kind.
void handle_today_event(Decoder&);
void handle_type(Decoder&);
// Header, source and submitter tags (decoder/tags/header*.cpp, source*.cpp)
void handle_sour(Decoder&);
void handle_titl(Decoder&);
void handle_head(Decoder&);
void handle_dest(Decoder&);
void handle_trlr(Decoder&);
void handle_subm(Decoder&);
void handle_addr(Decoder&);
void handle_phon(Decoder&);
void handle_file(Decoder&);
void handle_comm(Decoder&);
void handle_stal(Decoder&);
void handle_char(Decoder&);
// The header's GEDC line and the VERS and FORM lines below it, which carry
// the GEDCOM version and form: read away without a message; anywhere else
// the tag is reported as unidentified.
void handle_gedc(Decoder&);
void handle_vers(Decoder&);  // VERS and FORM
void handle_auth(Decoder&);
void handle_repo(Decoder&);
void handle_publ(Decoder&);
void handle_sers(Decoder&);
void handle_caln(Decoder&);
void handle_abbr(Decoder&);
// Text tags (decoder/tags/text*.cpp)
void handle_cont(Decoder&);
void handle_text(Decoder&);
void handle_note(Decoder&);  // NOTE and SNOTE
void handle_conc(Decoder&);
// Tags of GEDCOM 5.5.1 (decoder/tags/gedcom55.cpp)
void handle_rin(Decoder&);
void handle_child_relation(Decoder&);  // _FREL and _MREL

}  // namespace decoder
