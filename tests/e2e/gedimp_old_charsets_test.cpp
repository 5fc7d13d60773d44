// gedimp on a name, a place and a note in each old character set, with the
// letters beyond the database's own: the database holds them as gedexp /CU
// writes them back, the note's text file in code page 437, and pass 3 alone
// reports the characters without an equivalent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process_e2e_util.h"
#include "roundtrip_e2e_util.h"

namespace e2e {
namespace {

// The value of the first line with this tag, "" when none.
std::string value_of(const std::vector<GedLine>& lines, const std::string& tag) {
  for (const GedLine& line : lines) {
    if (line.tag == tag) return line.value;
  }
  return "";
}

struct SetCase {
  const char* set;
  std::string name, place, note;  // in the set's bytes
  const char* name_back;          // as /CU writes them
  const char* place_back;
  std::string text_file;  // code page 437
  std::vector<std::string> messages;
};

const SetCase kCases[] = {
    // Ł, Ø; ø, and ó as a mark and its letter; ł, č as a mark and its letter,
    // £, and é.
    {"ANSEL",
     "\xA1ukasz /\xA2rsted/",
     "K\xB2"
     "benhavn, \xA1\xE2od\xE2z",
     "Ma\xB1gorzata \xE9"
     "Capek \xB9 5\r\n2 CONT Caf\xE2"
     "e",
     "Lukasz /Orsted/",
     "Kobenhavn, Lódz",
     "Malgorzata Capek ? 5\r\nCaf\x82\r\n",
     {"7: Msg: 506: Character can't be converted U+00A3 "}},
    // ö and ü of the old table; ß three times; a box line and the degree
    // sign.
    {"IBMPC",
     "J\x94rg /Stra\xE1"
     "er/",
     "Gie\xE1"
     "en, Hessen",
     "Gr\x81\xE1"
     "e \xB3 20\xF8",
     "Jörg /Straser/",
     "Giesen, Hessen",
     "Gr\x81se ? 20?\r\n",
     {"7: Msg: 506: Character can't be converted U+2502 U+00B0 "}},
    // é and å of the old table, Ø; Ø; curly quotes, the ellipsis, ©.
    {"MACINTOSH",
     "Ren\x8E /\xAFsterg\x8Crd/",
     "\xAF"
     "rebro, Sverige",
     "\xD2"
     "bon\xD3 \xC9 \xA9 1900",
     "René /Ostergård/",
     "Orebro, Sverige",
     "\"bon\" ... ? 1900\r\n",
     {"7: Msg: 506: Character can't be converted U+00A9 "}},
};

TEST(GedimpOldCharsets, NamesPlacesAndNotesGoThroughTheirLetters) {
  for (const SetCase& c : kCases) {
    SCOPED_TRACE(c.set);
    Scratch scratch;
    write_file(scratch.at("OC.GED"),
               std::string("0 HEAD\r\n1 CHAR ") + c.set + "\r\n0 @I1@ INDI\r\n1 NAME " + c.name +
                   "\r\n1 BIRT\r\n2 PLAC " + c.place + "\r\n1 NOTE " + c.note + "\r\n0 TRLR\r\n");
    const Result imp = run(gedimp_path(), {"OC"}, scratch.path());
    ASSERT_EQ(imp.exit_code, 0) << imp.out;
    EXPECT_EQ(message_lines(imp.out, "506"), c.messages) << imp.out;
    EXPECT_EQ(describe_counts(message_counts(imp.out)),
              "506 x" + std::to_string(c.messages.size()));
    EXPECT_EQ(read_file(scratch.at("OCR00001.TXT")), c.text_file);

    const Result exp = run(gedexp_path(), {"OC", "OUT", "/CU"}, scratch.path());
    ASSERT_EQ(exp.exit_code, 0) << exp.out;
    const std::vector<GedLine> lines = parse_gedcom(read_file(scratch.at("OUT.GED")));
    EXPECT_EQ(value_of(lines, "NAME"), c.name_back);
    EXPECT_EQ(value_of(lines, "PLAC"), c.place_back);
  }
}

}  // namespace
}  // namespace e2e
