// The TagTable's rows and the lookups over them.
#include "decoder/tags/tag_table.h"

#include <cstdint>

#include "decoder/tags/tag_key.h"

namespace decoder {

// The rows in their fixed order. No two rows share their first four
// characters, so the order decides nothing for the lookup; it is kept as the
// order in which the tags are listed everywhere else.
constexpr TagRow kTagTable[kTagCount] = {
    {handle_indi, "INDI", 0},  //  1
    {handle_fam, "FAM", 0},    //  2
    {handle_sour, "SOUR", 0},  //  3
    {handle_titl, "TITL", 0},  //  4
    {handle_name, "NAME", 0},  //  5
    {handle_birt, "BIRT", 0},  //  6
    {handle_deat, "DEAT", 0},  //  7
    {handle_chr, "CHR", 0},    //  8
    {handle_buri, "BURI", 0},  //  9
    {handle_date, "DATE", 0},  // 10
    {handle_bapl, "BAPL", 0},  // 11
    {handle_endl, "ENDL", 0},  // 12
    {handle_adop, "ADOP", 0},  // 13
    {handle_bic, "BIC", 0},    // 14
    {handle_sex, "SEX", 0},    // 15
    {handle_plac, "PLAC", 0},  // 16
    {handle_plac, "TEMP", 0},  // 17: a temple is stored as the event's place
    {handle_fams, "FAMS", 0},  // 18
    {handle_famc, "FAMC", 0},  // 19
    {handle_marr, "MARR", 1},  // 20
    {handle_husb, "HUSB", 0},  // 21
    {handle_wife, "WIFE", 0},  // 22
    {handle_chil, "CHIL", 0},  // 23
    {handle_head, "HEAD", 0},  // 24
    {handle_dest, "DEST", 0},  // 25
    {handle_trlr, "TRLR", 0},  // 26
    {handle_slgs, "SLGS", 1},  // 27
    {handle_slgc, "SLGC", 0},  // 28
    {handle_div, "DIV", 1},    // 29
    {handle_moth, "MOTH", 0},  // 30
    {handle_fath, "FATH", 0},  // 31
    {handle_subm, "SUBM", 0},  // 32
    {handle_addr, "ADDR", 0},  // 33
    {handle_phon, "PHON", 0},  // 34
    {handle_file, "FILE", 0},  // 35
    {handle_cont, "CONT", 0},  // 36
    {handle_comm, "COMM", 0},  // 37
    {handle_refn, "REFN", 0},  // 38
    {handle_stal, "STAL", 0},  // 39
    {handle_numb, "NUMB", 0},  // 40
    {handle_char, "CHAR", 0},  // 41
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
    {handle_lvg, "LVG", 0},    // 58
    {handle_resi, "RESI", 0},  // 59
    {handle_reti, "RETI", 0},  // 60
    {handle_mars, "MARS", 1},  // 61
    {handle_chan, "CHAN", 0},  // 62
    {handle_fost, "FOST", 0},  // 63
    {handle_ille, "ILLE", 0},  // 64
    {handle_stil, "STIL", 0},  // 65
    {handle_quay, "QUAY", 0},  // 66
    {handle_attr, "ATTR", 1},  // 67
    {handle_anci, "ANCI", 0},  // 68
    {handle_desi, "DESI", 0},  // 69
    {handle_occu, "OCCU", 0},  // 70
    {handle_auth, "AUTH", 0},  // 71
    {handle_repo, "REPO", 0},  // 72
    {handle_publ, "PUBL", 0},  // 73
    {handle_sers, "SERS", 0},  // 74
    {handle_caln, "CALN", 0},  // 75
    {handle_abbr, "ABBR", 0},  // 76
    {handle_text, "TEXT", 0},  // 77
    {handle_note, "NOTE", 0},  // 78
    {handle_conf, "CONF", 0},  // 79
};

namespace {

// Over at most four characters, stopping at the first difference or NUL: a
// four-letter row tag accepts every line tag that begins with it (BIRTH is
// BIRT), a three-letter one only itself (SEXX is not SEX). That comparison
// equals comparing the first four characters up to a NUL, packed into one
// word, so a line's row is found by the packed key. No two rows share a key,
// so the row found is also the first in table order (tag_key4).
//
// Open addressing over 256 slots holding row numbers + 1 (0 = empty).
class TagIndex {
 public:
  TagIndex() {
    for (int r = 0; r < kTagCount; ++r) {
      unsigned i = slot_of(tag_key4(kTagTable[r].tag));
      while (slots_[i] != 0) i = (i + 1) & kMask;
      slots_[i] = static_cast<uint8_t>(r + 1);
    }
  }
  const TagRow* find(const char* tag) const {
    const uint32_t key = tag_key4(tag);
    for (unsigned i = slot_of(key); slots_[i] != 0; i = (i + 1) & kMask) {
      const TagRow& row = kTagTable[slots_[i] - 1];
      if (tag_key4(row.tag) == key) return &row;
    }
    return nullptr;
  }

 private:
  static constexpr unsigned kMask = 255;
  static unsigned slot_of(uint32_t key) { return (key * 2654435761u) >> 24; }
  uint8_t slots_[256] = {};
};

const TagIndex& tag_index() {
  static const TagIndex index;
  return index;
}

}  // namespace

const TagRow* find_tag(const char* tag) {
  if (tag == nullptr) return nullptr;
  return tag_index().find(tag);
}

const TagRow* find_modern_tag(const char* tag) {
  static constexpr TagRow kModernTags[] = {
      {handle_conc, "CONC", 0},
      {handle_note, "SNOT", 0},  // SNOTE, over its first four characters
      {handle_type, "TYPE", 0},
  };
  if (tag == nullptr) return nullptr;
  for (const TagRow& row : kModernTags) {
    if (tag_key4(tag) == tag_key4(row.tag)) return &row;
  }
  return nullptr;
}

bool tag_makes_marriage(const char* tag) {
  const TagRow* row = find_tag(tag);
  return row != nullptr && row->makes_marriage == 1;
}

}  // namespace decoder
