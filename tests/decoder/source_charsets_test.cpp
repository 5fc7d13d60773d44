// Whole runs of one small file in every character set gedimp reads: the
// database's names and the text files come out the same, whatever the set;
// and the header's GEDC, VERS and FORM lines are read without a message.
#include <gtest/gtest.h>

#include <string>

#include "source_run_util.h"

namespace decoder_test {
namespace {

// The file with its header's CHAR value and its accented letters left open.
std::string family(const std::string& top, const std::string& e_acute,
                   const std::string& u_umlaut) {
  return top + "0 @I1@ INDI\n1 NAME Ren" + e_acute + " /M" + u_umlaut + "ller/\n1 NOTE Caf" +
         e_acute + "\n2 CONT M" + u_umlaut + "nster\n0 TRLR\n";
}

TEST(SourceCharsets, EverySetGivesTheSameNamesAndTexts) {
  const std::string e8 = "\xC3\xA9", u8 = "\xC3\xBC";
  struct Case {
    const char* name;
    std::string ged;
    std::string messages = "";
  };
  const Case cases[] = {
      {"Ansel", family("0 HEAD\n1 CHAR ANSEL\n",
                       "\xE2"
                       "e",
                       "\xE8"
                       "u")},
      {"Utf8", family("0 HEAD\n1 CHAR UTF-8\n", e8, u8)},
      {"Utf8Mark", family("\xEF\xBB\xBF"
                          "0 HEAD\n",
                          e8, u8)},
      {"Gedcom7", family("0 HEAD\n1 GEDC\n2 VERS 7.0\n", e8, u8)},
      {"Ansi", family("0 HEAD\n1 CHAR ANSI\n", "\xE9", "\xFC")},
      {"IbmWindows", family("0 HEAD\n1 CHAR IBM WINDOWS\n", "\xE9", "\xFC")},
      {"Utf16", "\xFF\xFE" + utf16_units(family("0 HEAD\n1 CHAR UNICODE\n", e8, u8), false)},
      // UTF-16 is UTF-8 to the decoder, whatever set its CHAR line names.
      {"Utf16NamingAnsel", utf16_units(family("0 HEAD\n1 CHAR ANSEL\n", e8, u8), true)},
      {"Utf16NamingIbmpc", utf16_units(family("0 HEAD\n1 CHAR IBMPC\n", e8, u8), false)},
      {"Utf16NamingAnsi", "\xFE\xFF" + utf16_units(family("0 HEAD\n1 CHAR ANSI\n", e8, u8), true)},
      // A VERS after the GEDC block is no GEDCOM version: the CHAR line holds.
      {"VersAfterTheGedcBlock",
       family("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 SOUR X\n2 VERS 7.1\n"
              "1 CHAR ANSI\n",
              "\xE9", "\xFC"),
       "Source is X\n6: Msg: 201: Unidentified Tag: VERS \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SourceRunner r;
    r.run(c.ged);
    r.write_texts();
    EXPECT_EQ(r.out(), c.messages);
    EXPECT_EQ(r.name(1), "Ren\x0B M\x14ller");
    // The text file holds the letters in code page 437.
    EXPECT_EQ(r.file("TR00001.TXT"), "Caf\x82\r\nM\x81nster\r\n");
  }
}

TEST(SourceCharsets, Utf8WithoutHyphenStaysUnsupported) {
  SourceRunner r;
  r.run(family("0 HEAD\n1 CHAR UTF8\n",
               "\xE2"
               "e",
               "\xE8"
               "u"));
  EXPECT_EQ(r.out(), "2: Msg: 349: Unsupported character set UTF8 \n");
  EXPECT_EQ(r.name(1), "Ren\x0B M\x14ller");
}

TEST_F(SourceRun, GedcomVersionLinesOfTheHeaderAreReadSilently) {
  // GEDC and the VERS and FORM below it (FORM's own VERS included) say
  // nothing; the same tags anywhere else are unknown as before.
  run("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n3 VERS 5.5.5\n1 VERS 2\n"
      "1 DEST A\n2 FORM y\n0 @I1@ INDI\n1 GEDC\n2 VERS 7.0\n0 TRLR\n");
  EXPECT_EQ(out(),
            "6: Msg: 201: Unidentified Tag: VERS \n"
            "Destination is A\n"
            "8: Msg: 201: Unidentified Tag: FORM \n"
            "10: Msg: 201: Unidentified Tag: GEDC \n"
            "11: Msg: 201: Unidentified Tag: VERS \n");
}

}  // namespace
}  // namespace decoder_test
