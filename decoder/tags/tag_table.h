// The TagTable: the 79 GEDCOM tags the decoder knows, each with its pass-3
// handler and the `makes_marriage` mark, in their fixed order.
//
// A handler is called with the line's GedcomLine in place and the character
// reader standing at the first character of the value (or at the line's end).
// It reads as much of the value as it needs, sets the pending LevelStack
// entry, and may leave characters unread (the driver reports them).
//
// Implemented in tag_table.cpp (the table, find_tag); the handlers in event_details.cpp,
// event_handlers.cpp, family.cpp, header.cpp, individual.cpp, individual_fields.cpp,
// individual_flags.cpp, individual_links.cpp, source.cpp, source_title.cpp, text.cpp and
// note.cpp; handle_type in later_name.cpp.
#pragma once

#include <cstdint>

namespace decoder {

struct Decoder;
using TagHandler = void (*)(Decoder&);

struct TagRow {
  TagHandler handler;
  char tag[8];              // up to 4 characters, NUL padded
  uint16_t makes_marriage;  // 1: under a FAM line it gives the family a Marriage
};

constexpr int kTagCount = 79;
extern const TagRow kTagTable[kTagCount];

// The first row whose tag equals `tag` over at most four characters (the
// comparison stops at the first difference or the first NUL); null if none.
const TagRow* find_tag(const char* tag);
// True when `tag` matches, over at most four characters, a row whose
// makes_marriage is 1 (every row is examined).
bool tag_makes_marriage(const char* tag);

// The tags of today's files that pass 3 reads beyond the 79 of the table,
// compared the same way: CONC (text continued on the same line), SNOTE
// (GEDCOM 7's shared note, handled as NOTE) and TYPE (the kind of a later
// NAME; elsewhere still 201). Null for any other tag. No marriage comes of
// them.
const TagRow* find_modern_tag(const char* tag);

// Handlers, one per row (PLAC/TEMP and BARM/BASM share theirs).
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
// the GEDCOM version and form (no rows of the table): read away without a
// message. True when the line was one of them.
bool read_header_gedcom_line(Decoder&);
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
void handle_type(Decoder&);  // TYPE under a later NAME

}  // namespace decoder
