// The header and the submitter: what they echo, the character set switch,
// the header's own checks, and a submitter under a source, which is a person
// the source's footnote refers to.
#include <gtest/gtest.h>

#include "decoder/records.h"
#include "decoder/tags/tag_table.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

using decoder::CharSet;
using decoder::ContextKind;
using decoder::LevelEntry;

TEST_F(SourceRun, HeaderAndSubmitterBlockAreEchoed) {
  run("0 HEAD\n1 SOUR PAF 2.2\n1 DEST ORVALE@@III\n1 DATE 14 MAR 1996\n1 FILE SAMPLE.GED\n"
      "2 NUMB 7\n1 CHAR ANSEL\n"
      "0 SUBM\n1 NAME Margarethe Lee\n1 ADDR 12 Orchard Lane\n2 CONT Salem, Essex\n2 CONT USA\n"
      "1 PHON 555-0142\n1 COMM Papers kept\n0 TRLR\n");
  EXPECT_EQ(out(),
            "Source is PAF 2.2\n"
            "Destination is ORVALE@III\n"
            "File created: 14 MAR 1996\n"
            "File: SAMPLE.GED\n"
            "Submitter is: \n"
            "  Name: Margarethe Lee\n"
            "  Addr: 12 Orchard Lane\n"
            "        Salem, Essex\n"
            "        USA\n"
            "  Phone: 555-0142\n"
            "  Comment: Papers kept\n");
  // Only the file number reaches the database; no record is made.
  EXPECT_EQ(recstore::get_le16(d().store.header() + recstore::header::kFileNumber), 7);
  EXPECT_EQ(count(1), 0);
  EXPECT_EQ(count(6), 0);
  EXPECT_EQ(d().declared_charset, CharSet::Ansel);
}

TEST_F(SourceRun, HeaderItemsElsewhereAndAMisplacedHeader) {
  // Line 1 is no header (200); the HEAD at level 1 reports both of its
  // checks; a DEST, FILE or CHAR outside the header echoes nothing; PHON and
  // the items need a submitter; a SUBM under an individual is a submitter
  // all the same (511), so an ADDR below it is echoed.
  run("0 @I1@ INDI\n1 HEAD\n1 DEST x\n1 FILE y\n1 CHAR IBMPC\n0 HEAD\n1 PHON 1\n"
      "0 @I2@ INDI\n1 SUBM\n2 ADDR Main St\n0 TRLR\n");
  EXPECT_EQ(out(),
            "1: Msg: 200: First tag not header: INDI \n"
            "2: Msg: 346: Header must be at level 0 \n"
            "2: Msg: 347: Header must be first record \n"
            "3: Msg: 511: Tag subordinated to inappropriate item: DEST \n"
            "3: Msg: 010: Extra characters on line (ignored). tag: DEST \n"
            "4: Msg: 511: Tag subordinated to inappropriate item: FILE \n"
            "4: Msg: 010: Extra characters on line (ignored). tag: FILE \n"
            "5: Msg: 511: Tag subordinated to inappropriate item: CHAR \n"
            "5: Msg: 010: Extra characters on line (ignored). tag: CHAR \n"
            "6: Msg: 347: Header must be first record \n"
            "7: Msg: 511: Tag subordinated to inappropriate item: PHON \n"
            "7: Msg: 010: Extra characters on line (ignored). tag: PHON \n"
            "9: Msg: 511: Tag subordinated to inappropriate item: SUBM \n"
            "  Addr: Main St\n");
  EXPECT_EQ(d().declared_charset, CharSet::Ansel);
}

TEST_F(SourceRun, CharacterSetNames) {
  struct Case {
    const char* value;
    CharSet charset;
    const char* messages;
  };
  const Case cases[] = {
      {"IBMPC", CharSet::Ibmpc, ""},
      {"ASCII", CharSet::Ascii, ""},
      {"MACINTOSH", CharSet::Macintosh, ""},
      {"ANSEL", CharSet::Ansel, ""},
      // Nine characters are compared; the tenth is read and dropped, what
      // follows is the driver's.
      {"MACINTOSHX", CharSet::Macintosh, ""},
      {"MACINTOSHXY", CharSet::Macintosh,
       "1: Msg: 010: Extra characters on line (ignored). tag: CHAR \n"},
      // The sets the old dialect lacks; the one eleven-letter name is taken
      // whole only when it is the whole value.
      {"UTF-8", CharSet::Utf8, ""},
      {"UNICODE", CharSet::Utf8, ""},
      {"ANSI", CharSet::Windows1252, ""},
      {"IBM WINDOWS", CharSet::Windows1252, ""},
      {"UTF8", CharSet::Ansel, "1: Msg: 349: Unsupported character set UTF8 \n"},
      {"IBM WINDOWSX", CharSet::Ansel,
       "1: Msg: 349: Unsupported character set IBM WINDO \n"
       "1: Msg: 010: Extra characters on line (ignored). tag: CHAR \n"},
      {"IBM WINDOW", CharSet::Ansel, "1: Msg: 349: Unsupported character set IBM WINDO \n"},
      {"ibmpc", CharSet::Ansel, "1: Msg: 349: Unsupported character set ibmpc \n"},
      {"IBMPC ", CharSet::Ansel, "1: Msg: 349: Unsupported character set IBMPC  \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SourceRunner r;
    r.call(decoder::handle_char, std::string("1 CHAR ") + c.value,
           LevelEntry{ContextKind::Header, 0, 0});
    EXPECT_EQ(r.d().chars.charset, c.charset);
    EXPECT_EQ(r.d().declared_charset, c.charset);
    EXPECT_EQ(r.out(), c.messages);
  }
}

// A file that is UTF-8 by its form (here its byte order mark) stays UTF-8
// whatever its CHAR line names; a name of no set is still reported.
TEST(CharacterSet, AnInputThatIsUtf8ByItsFormKeepsItsSet) {
  struct Case {
    const char* value;
    const char* messages;
  };
  const Case cases[] = {
      {"IBMPC", ""},
      {"MACINTOSH", ""},
      {"ASCII", ""},
      {"ANSEL", ""},
      {"ANSI", ""},
      {"UTF-8", ""},
      {"UTF8", "2: Msg: 349: Unsupported character set UTF8 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SourceRunner r;
    r.run(std::string("\xEF\xBB\xBF"
                      "0 HEAD\n1 CHAR ") +
          c.value + "\n1 DEST M\xC3\xBCller\n0 TRLR\n");
    EXPECT_EQ(r.out(), std::string(c.messages) + "Destination is Muller\n");
    EXPECT_EQ(r.d().chars.charset, CharSet::Utf8);
    EXPECT_EQ(r.d().declared_charset, CharSet::Utf8);
  }
}

TEST_F(SourceRun, TheSetSwitchesFromTheNextCharacterAndAnselKeepsIt) {
  // Under IBM PC 0x8E is a plain A; ANSEL afterwards changes nothing, and
  // the echo shows what the reader delivered.
  run("0 HEAD\n1 CHAR IBMPC\n1 CHAR ANSEL\n1 DEST \x8E"
      "b\n0 TRLR\n");
  EXPECT_EQ(out(), "Destination is Ab\n");
  EXPECT_EQ(d().declared_charset, CharSet::Ibmpc);
}

TEST_F(SourceRun, SubmittersOfASource) {
  // By pointer, by a name (a new individual), by the line's own identifier
  // (registered as a submitter, but looked up among the individuals), and
  // a pointer that names nobody (348, then a new individual).
  run("0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @S1@ SOUR Letter\n1 SUBM @I1@\n"
      "1 SUBM Bob /Ray/\n2 NAME Robert /Ray/\n1 @I1@ SUBM\n1 SUBM @X9@\n0 TRLR\n");
  EXPECT_EQ(out(), "9: Msg: 348: Unreferenced pointer: X9 \n");
  ASSERT_EQ(count(1), 3);
  EXPECT_EQ(name(1), "Ann Lee");
  EXPECT_EQ(name(2), "Robert Ray");  // the NAME below it names the individual
  EXPECT_EQ(name(3), "");
  std::vector<uint16_t> w = footnote(1);
  EXPECT_EQ(note_text(static_cast<uint16_t>(w[0] - 16383)), "Letter");
  EXPECT_EQ(std::vector<uint16_t>(w.begin() + 1, w.begin() + 6),
            (std::vector<uint16_t>{20480 + 1, 20480 + 2, 20480 + 1, 20480 + 3, 0}));
  EXPECT_EQ(counter(1), 7 + 4 * 7);
}

TEST_F(SourceRun, ASubmitterFindsNoRoomInAFullFootnote) {
  // Eight words take 66 of the 72: no 7 are left for the reference.
  run("0 HEAD\n0 @I1@ INDI\n0 @S1@ SOUR aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee "
      "ffffffff gggggggg hh\n1 SUBM @I1@\n2 NAME Ann\n0 TRLR\n");
  EXPECT_EQ(out(), "4: Msg: 362: Footnote string too long - truncated. \n");
  EXPECT_NE(footnote(1)[7], 0);
  EXPECT_EQ(footnote(1)[8], 0);
  EXPECT_EQ(counter(1), 66);
  // The line below still finds the individual.
  EXPECT_EQ(name(1), "Ann");
}

}  // namespace
}  // namespace decoder_test
