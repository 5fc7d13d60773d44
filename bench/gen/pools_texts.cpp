// Occupations, source texts, note sentences, and the accent markup.
#include <cstring>

#include "bench/gen/pools.h"

namespace bench_gen {
namespace {

// Entries are drawn by index modulo the size of the table, so a change to its length or order
// changes the output for a given seed.
constexpr const char* kOccupations[] = {
    "Farmer",      "Yeoman",     "Husbandman", "Laborer",     "Cooper",        "Blacksmith",
    "Carpenter",   "Joiner",     "Mariner",    "Sea captain", "Fisherman",     "Shipwright",
    "Sailmaker",   "Merchant",   "Shopkeeper", "Miller",      "Weaver",        "Tailor",
    "Shoemaker",   "Cordwainer", "Tanner",     "Mason",       "Innkeeper",     "Schoolmaster",
    "Minister",    "Physician",  "Lawyer",     "Clerk",       "Mill overseer", "Teamster",
    "Wheelwright", "Saddler",    "Potter",     "Baker",       "Brewer",        "Printer",
    "Soldier",     "Weinbauer",  "Tagl:ohner", "Tisserand",   "Journalier",
};

// citation_text() continues a kind either with " of " and a town or with ", vol. ", so an entry
// has to read well before both: "Census of Salem, p. 12" and "Census, vol. 3, p. 12".
constexpr const char* kSourceKinds[] = {
    "Parish register", "Church records", "Town records",  "Census",    "Family Bible",
    "Probate records", "Land deeds",     "Vital records", "Ship list", "Gravestone",
};

// At most five words each: a title is coded like a name.
constexpr const char* kSourceTitles[] = {
    "Vital Records of Salem",
    "First Church Records, Boston",
    "Kirchenbuch W:orth",
    "Registres de Notre-Dame",
    "Federal Census",
    "Essex County Probate Records",
    "Philadelphia Passenger Lists",
    "Ward Family Bible",
    "Burial Ground Inscriptions",
    "Middlesex County Land Records",
    "Husf:orh:orsl:angd Lund",
    "Registro parroquial de C'adiz",
    "Town Meeting Records",
    "Military Pension Files",
    "Kerkelijke Registers Leiden",
    "Glasgow Old Parish Registers",
};

// These sentences pass through ansel() too. The apostrophe in "father's" survives because s is not
// an accented letter, but a mark directly before a listed letter, as in "l'eau", would become a
// diacritic.
constexpr const char* kNoteLines[] = {
    "Came over on the ship Minerva.",
    "Settled first in Pennsylvania and moved north some years later.",
    "Known in the family by a pet name.",
    "Kept the family Bible, which is now in the Essex Institute.",
    "Served in the militia during the war.",
    "The family lived on the old homestead near the meeting house.",
    "Left a will naming the spouse and all of the children.",
    "Buried in the old burying ground beside the first spouse.",
    "The surname is given differently in the church records.",
    "A deed of that year names him as a yeoman of the town.",
    "Moved west with two brothers.",
    "The baptism record gives the father's name as Johannes.",
    "Said to have been born at sea.",
    "Was a member of the church from an early age.",
    "Inherited the mill from a parent.",
    "Letters from this time are kept by a descendant.",
};

template <typename T, std::size_t N>
constexpr std::size_t count(const T (&)[N]) {
  return N;
}

// ANSEL nonspacing diacritics, keyed by the markup character, with the letters
// each one accents in the database's accented alphabet. A mark before any
// other character is copied as it is, so "O'Brien" keeps its apostrophe.
// `latin1`: the Latin-1 (and Unicode) value of each accented letter, in the
// order of `letters`.
struct Mark {
  char mark;
  unsigned char ansel;
  const char* letters;
  unsigned char latin1[6];
};
constexpr Mark kMarks[] = {
    {'\'', 0xE2, "aeiou", {0xE1, 0xE9, 0xED, 0xF3, 0xFA}},
    {'`', 0xE1, "aeiou", {0xE0, 0xE8, 0xEC, 0xF2, 0xF9}},
    {':', 0xE8, "aeiouy", {0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF}},
    {'^', 0xE3, "aeiou", {0xE2, 0xEA, 0xEE, 0xF4, 0xFB}},
    {'*', 0xEA, "aA", {0xE5, 0xC5}},
    {'~', 0xE4, "nN", {0xF1, 0xD1}},
    {'$', 0xF0, "cC", {0xE7, 0xC7}},
};

bool g_utf8 = false;

// Returns the row whose mark is `c` and whose letters include `next`, or null when `c` is to be
// copied as it is.
const Mark* mark_for(char c, char next) {
  for (const Mark& m : kMarks) {
    if (c != m.mark || next == 0) continue;
    for (const char* l = m.letters; *l; ++l) {
      if (*l == next) return &m;
    }
  }
  return nullptr;
}

}  // namespace

std::string accented(const char* marked) {
  std::string out;
  for (const char* p = marked; *p; ++p) {
    const Mark* m = mark_for(*p, p[1]);
    if (m == nullptr) {
      out.push_back(*p);
    } else if (!g_utf8) {
      out.push_back(static_cast<char>(m->ansel));  // the mark before its letter
    } else {
      // The letter itself, in its two UTF-8 bytes, in place of mark and letter.
      const unsigned char cp = m->latin1[std::strchr(m->letters, *++p) - m->letters];
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

void set_utf8(bool utf8) { g_utf8 = utf8; }
bool utf8() { return g_utf8; }

Pool occupations() { return {kOccupations, count(kOccupations)}; }
Pool source_kinds() { return {kSourceKinds, count(kSourceKinds)}; }
// The emitter hands titles out in rotation, so with these 16 entries source 17 carries the title
// of source 1 again.
Pool source_titles() { return {kSourceTitles, count(kSourceTitles)}; }
Pool note_lines() { return {kNoteLines, count(kNoteLines)}; }

}  // namespace bench_gen
