// The look at the header before pass 1, and the input forms it finds: a
// UTF-8 byte order mark, a GEDCOM 7 header, UTF-16 in both byte orders.
#include "decoder/header_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "decoder/reader.h"
#include "decoder_fixture_util.h"

namespace decoder_test {
namespace {

using decoder::CharSet;

// Passes the bytes with their own size. With whole false they are just the top of a longer file,
// which changes what an unfinished last line counts for.
decoder::HeaderFacts scan(const std::string& bytes, bool whole = true) {
  return decoder::scan_header(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              whole);
}

// The three facts are kept apart: a mark or a GEDCOM 7 version leaves named at Ansel, although
// both make the passes start in UTF-8. Ansel is thus also the answer for a missing CHAR line, one
// at the wrong level, or a value that is not taken up.
TEST(HeaderScan, WhatTheTopOfAFileTells) {
  struct Case {
    const char* name;
    std::string bytes;
    bool mark, gedcom7;
    CharSet named;
  };
  // VERS counts at level 2 inside the GEDC block. A FORM line at level 2 leaves the block open, so
  // the 7.0 after it is found; the next line at level 1 closes it, so the 7.0 below SOUR X belongs
  // to the source. The literal with the mark is split after \xBF because a hex escape takes in the
  // hex digits that follow and would swallow the 0 of the level.
  const Case cases[] = {
      {"MarkAlone",
       "\xEF\xBB\xBF"
       "0 HEAD\n0 TRLR\n",
       true, false, CharSet::Ansel},
      {"Gedcom7", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n", false, true, CharSet::Ansel},
      {"Gedcom7Bare", "0 HEAD\r\n1 SOUR X\r\n1 GEDC\r\n2 VERS 7\r\n", false, true, CharSet::Ansel},
      {"Gedcom551", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n", false,
       false, CharSet::Utf8},
      {"VersOfTheSourceIsNoGedcomVersion", "0 HEAD\n1 SOUR X\n2 VERS 7.0\n", false, false,
       CharSet::Ansel},
      {"VersAfterTheGedcBlock", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 SOUR X\n2 VERS 7.0\n", false,
       false, CharSet::Ansel},
      {"GedcomVersionAfterAFormBlock", "0 HEAD\n1 GEDC\n2 FORM LINEAGE-LINKED\n2 VERS 7.0\n", false,
       true, CharSet::Ansel},
      {"Ansi", "0 HEAD\n1 CHAR ANSI\n", false, false, CharSet::Windows1252},
      {"IbmWindows", "0 HEAD\n1 CHAR IBM WINDOWS\n", false, false, CharSet::Windows1252},
      {"Unicode", "0 HEAD\n1 CHAR UNICODE\n", false, false, CharSet::Utf8},
      {"OldSetsChangeNothing", "0 HEAD\n1 CHAR IBMPC\n", false, false, CharSet::Ansel},
      {"Utf8WithoutHyphenIsNoSet", "0 HEAD\n1 CHAR UTF8\n", false, false, CharSet::Ansel},
      {"CharBelowAnotherLine", "0 HEAD\n1 SOUR X\n2 CHAR UTF-8\n", false, false, CharSet::Ansel},
      {"OnlyTheHeaderRecord", "0 HEAD\n0 @I1@ INDI\n1 CHAR UTF-8\n1 GEDC\n2 VERS 7.0\n", false,
       false, CharSet::Ansel},
      {"FirstLineNotHead", "0 @I1@ INDI\n1 CHAR UTF-8\n", false, false, CharSet::Ansel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const decoder::HeaderFacts facts = scan(c.bytes);
    EXPECT_EQ(facts.utf8_mark, c.mark);
    EXPECT_EQ(facts.gedcom7, c.gedcom7);
    EXPECT_EQ(facts.named, c.named);
  }
}

// Without a line end the value might go on past the bytes given, so ANSI could be the start of
// something longer. With whole false the CHAR line is passed over and named stays Ansel; with
// whole true the end of the bytes ends the line.
TEST(HeaderScan, ALineCutByTheEndOfTheBytesLookedAtCountsOnlyInAWholeFile) {
  EXPECT_EQ(scan("0 HEAD\n1 CHAR ANSI", false).named, CharSet::Ansel);
  EXPECT_EQ(scan("0 HEAD\n1 CHAR ANSI", true).named, CharSet::Windows1252);
}

// Whether the input begins as GEDCOM: its first line that is not empty has a
// level and a tag.
TEST(HeaderScan, FirstLineThatIsNotEmptyMustBeAGedcomLine) {
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
    bool gedcom;
  };
  // The first line with anything on it decides alone: a good line after a bare level does not
  // help, and junk after 0 HEAD does no harm. If there are only blanks, the answer depends on
  // whole: true for a top that may still go on, false for a complete file. The Gzip row gives its
  // length, 8, because its zero bytes would otherwise end the string early.
  const Case cases[] = {
      {"Header", "0 HEAD\r\n1 CHAR ANSEL\r\n", true, true},
      {"AfterAByteOrderMark",
       "\xEF\xBB\xBF"
       "0 HEAD\n",
       true, true},
      {"AfterEmptyLinesAndBlanks", "\r\n\n  \t\x1A\n  0 HEAD\n", true, true},
      {"AnyLevelAndTag", "1 NAME John /Smith/\n", true, true},
      {"WithAnIdentifier", "0 @I1@ INDI\n", true, true},
      {"JunkAfterTheFirstLine", "0 HEAD\n<html>\n\x1F\x8B\n", true, true},
      {"TopTooShortToTell", "\n\n   ", false, true},
      {"Empty", "", true, false},
      {"OnlyEmptyLines", "\r\n  \n\t\n", true, false},
      {"OnlyAByteOrderMark", "\xEF\xBB\xBF", true, false},
      {"Gzip", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00", 8) + "0 HEAD", true, false},
      {"Html", "<!DOCTYPE html>\n<html><body>0 HEAD</body></html>\n", true, false},
      {"NoLevel", "HEAD\n0 TRLR\n", true, false},
      {"LevelWithoutTag", "0\n0 HEAD\n", true, false},
      {"IdentifierWithoutTag", "0 @I1@\n", true, false},
      {"DamagedTagAfterTheLevel",
       "0 \xCA"
       "EAD\n",
       true, true},
      {"HighByteBeforeTheLevel",
       "\xC3\xA9"
       "0 HEAD\n",
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decoder::begins_with_gedcom_line(
                  reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.whole),
              c.gedcom);
  }
}

// The set every pass starts with, and the text-file pass; the input stays at
// its first byte.
TEST(HeaderScan, StartSetOfThePasses) {
  struct Case {
    const char* name;
    std::string ged;
    CharSet start;
    bool fixed;
  };
  // A mark outweighs the CHAR line: with CHAR IBMPC below it the set is still Utf8 and fixed. CHAR
  // UTF-8 gives the same start set but leaves fixed false.
  const Case cases[] = {
      {"NoMarkNoChar", "0 HEAD\n0 TRLR\n", CharSet::Ansel, false},
      {"Mark",
       "\xEF\xBB\xBF"
       "0 HEAD\n0 TRLR\n",
       CharSet::Utf8, true},
      {"MarkWithOldChar",
       "\xEF\xBB\xBF"
       "0 HEAD\n1 CHAR IBMPC\n0 TRLR\n",
       CharSet::Utf8, true},
      {"Gedcom7", "0 HEAD\n1 GEDC\n2 VERS 7.0.14\n0 TRLR\n", CharSet::Utf8, true},
      {"CharUtf8", "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n", CharSet::Utf8, false},
      {"CharAnsi", "0 HEAD\n1 CHAR ANSI\n0 TRLR\n", CharSet::Windows1252, false},
      {"CharMacintosh", "0 HEAD\n1 CHAR MACINTOSH\n0 TRLR\n", CharSet::Ansel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecoderFixture f;
    f.open(c.ged);
    decoder::Decoder& d = f.d();
    EXPECT_EQ(d.chars.start_charset, c.start);
    EXPECT_EQ(d.declared_charset, c.start);
    EXPECT_EQ(d.charset_fixed, c.fixed);
    decoder::start_pass(d);
    // The start set was already known after opening; here it must be in force for the pass. The
    // first line read must then be HEAD with number 1, which fails if looking at the header moved
    // the input.
    EXPECT_EQ(d.chars.charset, c.start);
    EXPECT_EQ(decoder::read_line(d), decoder::LineResult::NoValue);
    EXPECT_STREQ(d.line.tag, "HEAD");
    EXPECT_EQ(d.line.line_number, 1u);
  }
}

// A header without mark or CHAR line that declares GEDCOM 7: every line
// is UTF-8 from the first on, the mark gives no character and no message.
TEST(HeaderScan, Gedcom7AndMarkFilesReadUtf8FromTheFirstLine) {
  for (const std::string& top :
       {std::string("0 HEAD\n1 GEDC\n2 VERS 7.0\n"), std::string("\xEF\xBB\xBF"
                                                                 "0 HEAD\n")}) {
    DecoderFixture f;
    f.open(top + "1 DEST M\xC3\xBCller\n0 TRLR\n");
    decoder::Decoder& d = f.d();
    decoder::start_pass(d);
    const std::string t = transcript(d);
    EXPECT_NE(t.find("1||DEST|H|M\\x14ller/CR\n"), std::string::npos) << t;
    EXPECT_EQ(f.out(), "");
  }
}

// UTF-16 in both byte orders, with and without a mark, split over two
// volumes: the same lines, numbers and characters as the UTF-8 file, the
// change of volume where the first file ends, and the passes read it again.
TEST(Utf16, BothByteOrdersAcrossAVolumeChange) {
  const std::string first = "0 HEAD\r\n1 CHAR UNICODE\r\n1 DEST J\xC3\xA9r\xC3\xB4me\r\n";
  // The harder conversions are gathered here: @@ becomes the one character \x7F, U+1F600 takes two
  // UTF-16 units yet gives a single ?, and the two Polish letters fall back to plain L and z.
  const std::string second =
      "1 FILE @@x\xF0\x9F\x98\x80 \xC5\x81"
      "od\xC5\xBA\r\n0 TRLR\r\n";
  const std::string want =
      "0||HEAD|N|/CR\n1||CHAR|H|UNICODE/CR\n1||DEST|H|J\\x0Br\\x18me/CR\n"
      "1||FILE|H|\\x7Fx? Lodz/CR\n0||TRLR|E\n";
  for (bool big : {false, true}) {
    for (bool mark : {true, false}) {
      SCOPED_TRACE(std::string(big ? "big" : "little") + (mark ? " with mark" : " bare"));
      DecoderFixture f;
      f.write("T.G00", utf16_units(second, big));
      for (int key = 0; key < 3; ++key) f.add_key();
      // The UTF-8 mark run through utf16_units becomes the UTF-16 mark in the byte order under
      // test. Without it the order has to be found from the text itself.
      f.open((mark ? utf16_units("\xEF\xBB\xBF", big) : std::string()) + utf16_units(first, big));
      decoder::Decoder& d = f.d();
      EXPECT_TRUE(d.input.utf16);
      d.pass = 3;
      // The second round shows that start_pass goes back to the first volume: the transcript is
      // the same, and the line number ends at 5 again instead of running on to 10.
      for (int pass = 0; pass < 2; ++pass) {
        decoder::start_pass(d);
        EXPECT_EQ(transcript(d), want);
        EXPECT_EQ(d.line.line_number, 5u);
        EXPECT_EQ(d.input.volume, 1);
      }
      EXPECT_EQ(f.keys_pressed(), 3);  // .G00 in each pass, and .GED again before the second
      EXPECT_EQ(f.out(),
                "4: Msg: 506: Character can't be converted U+1F600 \n"
                "4: Msg: 506: Character can't be converted U+1F600 \n");
    }
  }
}

}  // namespace
}  // namespace decoder_test
