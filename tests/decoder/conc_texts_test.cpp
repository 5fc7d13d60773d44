// CONC lines: in the texts of the text files they continue the line above
// without a line break, exactly as given; in footnote texts the joined value
// gives the words one line would give; under any other line they are
// reported as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/passes.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

// The texts of Subject n, by the number numbering gave it.
class ConcTexts : public SourceRun {
 protected:
  std::string text(uint16_t n, const char* extension) { return text_file(n, extension); }
};

TEST_F(ConcTexts, NotesJoinTheirPiecesExactlyAsGiven) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n"
      "1 NOTE Martin was a Husman, owning a house as opposed to a far\n"
      "2 CONC m, in Gladsax.\n"  // a word split in two
      "2 CONC  Two blanks \n"    // a blank at either end of a piece stays
      "2 CONC  follow.\n"
      "2 CONT Next line\n"  // a CONT after CONC lines starts a new line
      "2 CONC , joined\n"   // and a CONC after a CONT joins that line
      "2 CONC\n"            // an empty piece adds nothing
      "2 CONT\n"
      "2 CONC after an empty line\n"
      "1 NOTE\n"  // a note whose first line is empty
      "2 CONC all on the second piece\n"
      "0 TRLR\n");
  EXPECT_EQ(out(), "");  // no 201 for the CONC lines
  write_texts();
  EXPECT_EQ(out(), "");
  EXPECT_EQ(text(1, "TXT"),
            "Martin was a Husman, owning a house as opposed to a farm, in Gladsax. Two blanks  "
            "follow.\r\n"
            "Next line, joined\r\n"
            "after an empty line\r\n"
            "\r\n"  // the second note after an empty line, as every second text
            "all on the second piece\r\n");
}

TEST_F(ConcTexts, SourceTextsOfIndividualsAndTitleRecordsJoinToo) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n"
      "1 SOUR From a let\n"
      "2 CONC ter of 1850\n"
      "2 CONT and a dia\n"
      "2 CONC ry\n"
      "0 @T1@ TITL Deeds\n"
      "1 TEXT Copied by ha\n"
      "2 CONC nd\n"
      "0 TRLR\n");
  write_texts();
  EXPECT_EQ(out(), "");
  EXPECT_EQ(text(1, "SRC"), "From a letter of 1850\r\nand a diary\r\n");
  EXPECT_EQ(text(2, "SRC"), "Copied by hand\r\n");
}

TEST_F(ConcTexts, AConcUnderAnyOtherLineIsReportedAndCopiesNothing) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n"
      "1 NAME John /Smith/\n"
      "2 CONC son\n"  //  4: under a name
      "1 NOTE a\n"
      "1 CONC b\n"  //  6: beside the note, under the individual
      "2 CONT c\n"  //  7: the CONT still continues the note (340, as before)
      "1 NOTE d\n"
      "2 CONT e\n"
      "3 CONC f\n"  // 10: under the CONT line, which opened nothing
      "2 CONT g\n"  // the note goes on after it
      "0 CONC h\n"  // 12: at level 0
      "0 TRLR\n");
  EXPECT_EQ(out(),
            "4: Msg: 201: Unidentified Tag: CONC \n"
            "6: Msg: 201: Unidentified Tag: CONC \n"
            "7: Msg: 340: CONT ignored \n"
            "        c\n"
            "10: Msg: 201: Unidentified Tag: CONC \n"
            "12: Msg: 201: Unidentified Tag: CONC \n");
  EXPECT_EQ(name(1), "John Smith");
  const std::string before = out();
  write_texts();
  EXPECT_EQ(out(), before);
  EXPECT_EQ(text(1, "TXT"), "a\r\nc\r\n\r\nd\r\ne\r\ng\r\n");
}

// The footnote words of one value, and of the same value split over a SOUR
// line and CONC lines at every place: a split inside a word, next to a
// blank or next to a comma gives the same words and length.
TEST_F(ConcTexts, AFootnoteValueSplitAnywhereGivesTheWordsOfOneLine) {
  const std::string value = "Parish register, vol. 3, p. 12 ibidem";
  auto family = [](const std::string& lines) {
    return "0 HEAD\n0 @F1@ FAM\n1 MARR\n" + lines + "0 TRLR\n";
  };
  SourceRunner whole;
  whole.run(family("1 SOUR " + value + "\n"));
  const std::vector<uint16_t> words = whole.footnote(1);
  ASSERT_EQ(words[7], 0u);  // not full: the split cannot hide a lost word
  std::vector<std::string> texts;
  for (uint16_t w : words) {
    const uint16_t v = w & 0x7FFF;
    texts.push_back(v > 16383 && v < 20480 ? whole.note_text(v - 16383) : "");
  }
  for (size_t a = 0; a <= value.size(); ++a) {
    for (size_t b = a; b <= value.size(); b += 7) {
      SCOPED_TRACE("pieces end at " + std::to_string(a) + " and " + std::to_string(b));
      SourceRunner split;
      split.run(family("1 SOUR " + value.substr(0, a) + "\n2 CONC " + value.substr(a, b - a) +
                       "\n2 CONC " + value.substr(b) + "\n"));
      EXPECT_EQ(split.out(), "");
      EXPECT_EQ(split.footnote(1), words);
      EXPECT_EQ(split.counter(1), whole.counter(1));
      for (size_t k = 0; k < texts.size(); ++k) {
        const uint16_t v = split.footnote(1)[k] & 0x7FFF;
        if (!texts[k].empty()) {
          EXPECT_EQ(split.note_text(v - 16383), texts[k]) << k;
        }
      }
    }
  }
}

TEST_F(ConcTexts, FootnoteTextsOfTextLinesAndSourceRecordsJoin) {
  run("0 HEAD\n"
      "0 @S1@ SOUR Parish regis\n"  // a source record's text
      "1 CONC ter\n"
      "1 TEXT vol\n"  // a TEXT line under it: a comma, then its words
      "2 CONC . 3\n"
      "0 @F1@ FAM\n1 MARR\n1 SOUR @S1@\n"
      "0 TRLR\n");
  EXPECT_EQ(out(), "");
  // Parish (token 2), register (token 1) with the comma of TEXT, vol. (a
  // text), 3.
  const std::vector<uint16_t> w = footnote(1);
  EXPECT_EQ(w[0], 14001 + 2);
  EXPECT_EQ(w[1], (14001 + 1) | 0x8000);
  EXPECT_EQ(note_text((w[2] & 0x7FFF) - 16383), "vol.");
  EXPECT_EQ(w[3], 3);
  EXPECT_EQ(w[4], 0);
  EXPECT_EQ(counter(1), 7 + 9 + 5 + 2);
}

// A joined text past the footnote's limits is cut as one line would be; the
// messages come when the last CONC line is read, and what the words left of
// the value is reported with the tag of the line it began on.
TEST_F(ConcTexts, AJoinedFootnoteTextThatIsTooLongIsCutAsOneLine) {
  const std::string words = "aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee ffffffff gggggggg ";
  SourceRunner whole;
  whole.run("0 HEAD\n0 @F1@ FAM\n1 MARR\n1 SOUR " + words + "hhhhhhhh iii jjj\n0 TRLR\n");
  run("0 HEAD\n0 @F1@ FAM\n1 MARR\n1 SOUR " + words.substr(0, 30) + "\n2 CONC " + words.substr(30) +
      "hhhh\n2 CONC hhhh iii jjj\n0 TRLR\n");
  EXPECT_EQ(whole.out(),
            "4: Msg: 358: Footnote string too long - truncated. \n"
            "4: Msg: 010: Extra characters on line (ignored). tag: SOUR \n");
  EXPECT_EQ(out(),
            "6: Msg: 358: Footnote string too long - truncated. \n"
            "6: Msg: 010: Extra characters on line (ignored). tag: SOUR \n");
  EXPECT_EQ(footnote(1), whole.footnote(1));
  EXPECT_EQ(counter(1), whole.counter(1));
}

TEST_F(ConcTexts, AConcAfterAnIgnoredContOfAFootnoteIsReported) {
  // The CONT under a citation is echoed and ignored (340); a CONC after it
  // continues nothing of the footnote.
  run("0 HEAD\n0 @F1@ FAM\n1 MARR\n1 SOUR Parish\n2 CONT more\n2 CONC register\n0 TRLR\n");
  EXPECT_EQ(out(),
            "5: Msg: 340: CONT ignored \n"
            "        more\n"
            "6: Msg: 201: Unidentified Tag: CONC \n");
  EXPECT_EQ(footnote(1)[0], 14001 + 2);
  EXPECT_EQ(footnote(1)[1], 0);
}

}  // namespace
}  // namespace decoder_test
