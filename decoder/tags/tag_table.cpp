// The TagTable's rows and the lookups over them.
#include "decoder/tags/tag_table.h"

#include <cstdint>

namespace decoder {
namespace {

// A tag's first four characters up to a NUL, from the low byte up, zero
// after the tag's end. Tag characters are never NUL, so equal keys mean the
// tags agree over at most four characters, as strncmp(a, b, 4) == 0 (BIRTH
// is BIRT, SEXX is not SEX).
constexpr uint32_t tag_key4(const char* tag) {
  uint32_t key = 0;
  for (int i = 0; i < 4 && tag[i] != '\0'; ++i) {
    key |= static_cast<uint32_t>(static_cast<unsigned char>(tag[i])) << (8 * i);
  }
  return key;
}
// The same of the first three characters.
constexpr uint32_t kThreeCharacters = 0xFFFFFFu;

// Short names for the columns of the rows below.
using Kind = XrefKind;
using Take = Pass1Take;
using Family = FamilyRole;
using Text = TextRole;
using Line = LineRole;

// A row of today's events: `name` the kind's name; Typed rows take it from
// the TYPE line below when there is one. Pass 3 stores each by the user
// event its kind got.
constexpr TagRow today_event(const char* tag, EventRole role, const char* name) {
  TagRow row{handle_today_event, "", 0};
  for (int i = 0; i < 4 && tag[i] != '\0'; ++i) row.tag[i] = tag[i];
  row.dialect = Dialect::Today;
  row.event = role;
  row.event_name = name;
  return row;
}
constexpr TagRow named_event(const char* tag, const char* name) {
  return today_event(tag, EventRole::Named, name);
}

}  // namespace

// The rows in their fixed order: the 79 of the old dialect, then today's.
// No two rows share their first four characters, so the order decides
// nothing for the lookup; it is kept as the order in which the tags are
// listed everywhere else.
constexpr TagRow kTagTable[kTagRowCount] = {
    {handle_indi, "INDI", 0, Kind::Indi},                           //  1
    {handle_fam, "FAM", 0, Kind::Fam, Take::None, Family::Family},  //  2
    {handle_sour, "SOUR", 0, Kind::Sour, Take::Footnote},           //  3
    {handle_titl, "TITL", 0, Kind::Titl},                           //  4
    {handle_name, "NAME", 0},                                       //  5
    {handle_birt, "BIRT", 0, Kind::None, Take::Date},               //  6
    {handle_deat, "DEAT", 0, Kind::None, Take::Date},               //  7
    {handle_chr, "CHR", 0},                                         //  8
    {handle_buri, "BURI", 0},                                       //  9
    {handle_date, "DATE", 0, Kind::None, Take::Date},               // 10
    {handle_bapl, "BAPL", 0, Kind::None, Take::Date},               // 11
    {handle_endl, "ENDL", 0, Kind::None, Take::Date},               // 12
    {handle_adop, "ADOP", 0},                                       // 13
    {handle_bic, "BIC", 0},                                         // 14
    {handle_sex, "SEX", 0, Kind::None, Take::Sex},                  // 15
    {handle_plac, "PLAC", 0},                                       // 16
    {handle_plac, "TEMP", 0},             // 17: a temple is stored as the event's place
    {handle_fams, "FAMS", 0, Kind::Fam},  // 18
    {handle_famc, "FAMC", 0, Kind::Fam},  // 19
    {handle_marr, "MARR", 1},             // 20
    {handle_husb, "HUSB", 0, Kind::None, Take::None, Family::Husband},                       // 21
    {handle_wife, "WIFE", 0, Kind::None, Take::None, Family::Wife},                          // 22
    {handle_chil, "CHIL", 0},                                                                // 23
    {handle_head, "HEAD", 0, Kind::None, Take::None, Family::None, Text::None, Line::Head},  // 24
    {handle_dest, "DEST", 0},                                                                // 25
    {handle_trlr, "TRLR", 0, Kind::None, Take::None, Family::None, Text::None,
     Line::Trailer},                                   // 26
    {handle_slgs, "SLGS", 1, Kind::None, Take::Date},  // 27
    {handle_slgc, "SLGC", 0, Kind::None, Take::Date},  // 28
    {handle_div, "DIV", 1},                            // 29
    {handle_moth, "MOTH", 0, Kind::Indi},              // 30: an identifier on it names a person
    {handle_fath, "FATH", 0, Kind::Indi},              // 31: an identifier on it names a person
    {handle_subm, "SUBM", 0, Kind::Subm},              // 32
    {handle_addr, "ADDR", 0},                          // 33
    {handle_phon, "PHON", 0},                          // 34
    {handle_file, "FILE", 0},                          // 35
    {handle_cont, "CONT", 0, Kind::None, Take::None, Family::None, Text::Continues},  // 36
    {handle_comm, "COMM", 0},                                                         // 37
    {handle_refn, "REFN", 0},                                                         // 38
    {handle_stal, "STAL", 0},                                                         // 39
    {handle_numb, "NUMB", 0},                                                         // 40
    {handle_char, "CHAR", 0, Kind::None, Take::None, Family::None, Text::None,
     Line::CharSet},           // 41
    {handle_anul, "ANUL", 1},  // 42
    {handle_bapm, "BAPM", 0},  // 43
    {handle_barm, "BARM", 0},  // 44
    {handle_barm, "BASM", 0},  // 45: bas mitzvah shares the bar mitzvah handler
    {handle_cens, "CENS", 1},  // 46
    {handle_fcom, "FCOM", 0},  // 47
    {handle_divf, "DIVF", 1},  // 48
    {handle_empl, "EMPL", 0},  // 49
    {handle_enga, "ENGA", 1},  // 50
    {handle_grad, "GRAD", 0},  // 51
    {handle_immi, "IMMI", 0},  // 52
    {handle_marb, "MARB", 1},  // 53
    {handle_marc, "MARC", 1},  // 54
    {handle_marl, "MARL", 1},  // 55
    {handle_prob, "PROB", 0},  // 56
    {handle_pasl, "PASL", 0},  // 57
    {handle_lvg, "LVG", 0, Kind::None, Take::Living},        // 58
    {handle_resi, "RESI", 0},                                // 59
    {handle_reti, "RETI", 0},                                // 60
    {handle_mars, "MARS", 1},                                // 61
    {handle_chan, "CHAN", 0},                                // 62
    {handle_fost, "FOST", 0},                                // 63
    {handle_ille, "ILLE", 0},                                // 64
    {handle_stil, "STIL", 0},                                // 65
    {handle_quay, "QUAY", 0},                                // 66
    {handle_attr, "ATTR", 1, Kind::None, Take::FlagLabels},  // 67
    {handle_anci, "ANCI", 0},                                // 68
    {handle_desi, "DESI", 0},                                // 69
    {handle_occu, "OCCU", 0},                                // 70
    {handle_auth, "AUTH", 0, Kind::Indi},  // 71: an identifier on it names a person
    {handle_repo, "REPO", 0},              // 72
    {handle_publ, "PUBL", 0},              // 73
    {handle_sers, "SERS", 0},              // 74
    {handle_caln, "CALN", 0},              // 75
    {handle_abbr, "ABBR", 0},              // 76
    {handle_text, "TEXT", 0},              // 77
    {handle_note, "NOTE", 0, Kind::Note, Take::None, Family::None, Text::Note},  // 78
    {handle_conf, "CONF", 0},                                                    // 79
    // Today's tags.
    {handle_conc, "CONC", 0, Kind::None, Take::None, Family::None, Text::Joins, Line::None,
     Dialect::Today},  // 80
    {handle_note, "SNOT", 0, Kind::Note, Take::None, Family::None, Text::Note, Line::None,
     Dialect::Today},  // 81: SNOTE, over its first four characters
    {handle_gedc, "GEDC", 0, Kind::None, Take::None, Family::None, Text::None, Line::Gedcom,
     Dialect::Today, false},  // 82
    {handle_vers, "VERS", 0, Kind::None, Take::None, Family::None, Text::None, Line::Version,
     Dialect::Today, false},  // 83
    {handle_vers, "FORM", 0, Kind::None, Take::None, Family::None, Text::None, Line::None,
     Dialect::Today, false},  // 84: FORM shares the VERS handler
    // Events and facts of today's dialect: EVEN and FACT by their TYPE, the
    // others by their tag (at most 12 characters, the user event's name).
    today_event("EVEN", EventRole::Typed, "Event"),  // 85
    today_event("FACT", EventRole::Typed, "Fact"),   // 86
    {handle_type, "TYPE", 0, Kind::None, Take::None, Family::None, Text::None, Line::None,
     Dialect::Today, true, EventRole::Type},  // 87
    named_event("EMIG", "Emigration"),        // 88
    named_event("EDUC", "Education"),         // 89
    named_event("NATU", "Naturalized"),       // 90
    named_event("CREM", "Cremation"),         // 91
    named_event("RELI", "Religion"),          // 92
    named_event("CHRA", "Adult chr."),        // 93
    named_event("ORDN", "Ordination"),        // 94
    named_event("BLES", "Blessing"),          // 95
    named_event("WILL", "Will"),              // 96
    named_event("NATI", "Nationality"),       // 97
    named_event("DSCR", "Description"),       // 98
    named_event("CAST", "Caste"),             // 99
    named_event("IDNO", "Id number"),         // 100
    named_event("NCHI", "Children"),          // 101
    named_event("NMR", "Marriages"),          // 102
    named_event("PROP", "Property"),          // 103
    named_event("SSN", "Soc. sec. no"),       // 104
    // A record's number as its originating system gave it (GEDCOM 5.5.1's
    // RIN), and a child's relation to its father and mother.
    {handle_rin, "RIN", 0, Kind::None, Take::None, Family::None, Text::None, Line::None,
     Dialect::Today},  // 105
    {handle_child_relation, "_FRE", 0, Kind::None, Take::None, Family::None, Text::None, Line::None,
     Dialect::Today},  // 106: _FREL
    {handle_child_relation, "_MRE", 0, Kind::None, Take::None, Family::None, Text::None, Line::None,
     Dialect::Today},  // 107: _MREL
};

constexpr TagRow kUnlistedTag = {nullptr, "", 0};
constexpr TagRow kUnlistedFamilyTag = {nullptr, "FAM", 0, Kind::Fam};

namespace {

// The characters of a row's tag.
constexpr unsigned tag_length(const char* tag) {
  unsigned n = 0;
  while (n < 4 && tag[n] != '\0') ++n;
  return n;
}

// Over at most four characters, stopping at the first difference or NUL: a
// four-letter row tag takes every line tag that begins with it (BIRTH is
// BIRT), a three-letter one only itself (SEXX is not SEX). That comparison
// equals comparing the first four characters up to a NUL, packed into one
// word, so a line's row is found by the packed key. The probe goes on past a
// row of the same key that refuses a longer tag, so the row found is the
// first in table order that takes the tag.
//
// Open addressing over 256 slots holding the row's key and its number + 1
// (0 = empty).
class TagIndex {
 public:
  TagIndex() {
    for (int r = 0; r < kTagRowCount; ++r) {
      const uint32_t key = tag_key4(kTagTable[r].tag);
      unsigned i = slot_of(key);
      while (slots_[i].row != 0) i = (i + 1) & kMask;
      slots_[i] = Slot{key, static_cast<uint8_t>(r + 1),
                       static_cast<uint8_t>(tag_length(kTagTable[r].tag))};
    }
  }
  TagMatch find(const char* tag) const {
    const uint32_t key = tag_key4(tag);
    for (unsigned i = slot_of(key); slots_[i].row != 0; i = (i + 1) & kMask) {
      const Slot& slot = slots_[i];
      if (slot.key != key) continue;
      const TagRow& row = kTagTable[slot.row - 1];
      // Equal keys: the tag and the row's agree up to the row's end.
      const bool own = tag[slot.length] == '\0';
      if (own || row.takes_longer_tags) return TagMatch{&row, own};
    }
    // Every tag that begins with FAM names a family's identifier.
    if ((key & kThreeCharacters) == tag_key4(kUnlistedFamilyTag.tag)) {
      return TagMatch{&kUnlistedFamilyTag};
    }
    return TagMatch{};
  }

 private:
  struct Slot {
    uint32_t key = 0;
    uint8_t row = 0;
    uint8_t length = 0;
  };
  static constexpr unsigned kMask = 255;
  static unsigned slot_of(uint32_t key) { return (key * 2654435761u) >> 24; }
  Slot slots_[256] = {};
};

const TagIndex& tag_index() {
  static const TagIndex index;
  return index;
}

// The row that ends the input: a file ending after a line whose tag begins
// with its first three characters is the last volume.
constexpr uint32_t trailer_key3() {
  for (const TagRow& row : kTagTable) {
    if (row.line == LineRole::Trailer) return tag_key4(row.tag) & kThreeCharacters;
  }
  return 0;
}

}  // namespace

TagMatch match_tag(const char* tag) {
  if (tag == nullptr) return TagMatch{};
  return tag_index().find(tag);
}

TagMatch match_line_tag(char* tag) {
  // A tag beginning FAMI is cut to the family row's tag.
  constexpr uint32_t kFamilyLong = tag_key4("FAMI");
  if (tag_key4(tag) == kFamilyLong) tag[3] = '\0';
  return tag_index().find(tag);
}

const TagRow* find_tag(const char* tag) {
  const TagRow* row = match_tag(tag).row;
  return row == &kUnlistedTag || row == &kUnlistedFamilyTag ? nullptr : row;
}

bool tag_ends_input_volumes(const char* tag) {
  constexpr uint32_t kKey = trailer_key3();
  static_assert(kKey != 0, "the table has a trailer row");
  return (tag_key4(tag) & kThreeCharacters) == kKey;
}

}  // namespace decoder
