// Shared notes: note records (`0 @N1@ NOTE`, GEDCOM 7's `0 @N1@ SNOTE`) are
// registered in pass 1 without a message, and each pointer to one under an
// individual writes the note's whole text into the individual's note file,
// in its place among the other notes; a pointer to no note is reported and
// copies nothing; the listing has a kind for the notes.
#include <gtest/gtest.h>

#include <string>

#include "decoder/passes.h"
#include "decoder/xref.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

using decoder::XrefKind;

// The texts of Subject n, by the number numbering gave it.
class SharedNotes : public SourceRun {
 protected:
  std::string text(uint16_t n, const char* extension = "TXT") { return text_file(n, extension); }
};

// The record comes after its pointer, as most programs write it; its text
// has CONT and CONC lines and lines of its own below it (a CHAN), and it
// stands between two notes given inline.
TEST_F(SharedNotes, APointedNoteIsWrittenAsIfItStoodInline) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n"
      "1 NOTE Before\n"
      "1 NOTE @N1@\n"
      "1 NOTE After\n"
      "0 @N1@ NOTE BIOGRAPHY\n"
      "1 CONT Martin was listed as a Husman, owning a house, not a far\n"
      "1 CONC m.\n"
      "1 CHAN\n"
      "1 CONT \n"
      "1 CONT Caf\xE2"
      "e @@ home\n"  // ANSEL e acute, a literal at sign
      "0 TRLR\n");
  // Neither 005 nor 510, no 340 for its CONT lines; the CHAN of a note has
  // nowhere to go.
  const std::string messages = "9: Msg: 511: Tag subordinated to inappropriate item: CHAN \n";
  EXPECT_EQ(out(), messages);
  write_texts();
  EXPECT_EQ(out(), messages);
  const std::string shared =
      "BIOGRAPHY\r\n"
      "Martin was listed as a Husman, owning a house, not a farm.\r\n"
      "\r\n"
      "Caf\x82 @ home\r\n";
  EXPECT_EQ(text(1), "Before\r\n\r\n" + shared + "\r\nAfter\r\n");

  // Given inline, the same text makes the same file.
  SourceRunner inline_run;
  inline_run.run(
      "0 HEAD\n0 @I1@ INDI\n1 NOTE Before\n1 NOTE BIOGRAPHY\n"
      "2 CONT Martin was listed as a Husman, owning a house, not a far\n2 CONC m.\n"
      "2 CONT \n2 CONT Caf\xE2"
      "e @@ home\n1 NOTE After\n0 TRLR\n");
  inline_run.write_texts();
  EXPECT_EQ(inline_run.file("TR00001.TXT"), text(1));
}

TEST_F(SharedNotes, EveryPointerGetsTheWholeText) {
  run("0 HEAD\n"
      "0 @N1@ NOTE one\n1 CONT two\n"
      "0 @I1@ INDI\n1 NOTE @N1@\n1 NOTE @N1@\n"
      "0 @I2@ INDI\n1 NOTE @N1@\n"
      "0 @I3@ INDI\n1 NOTE @N2@\n"
      "0 @N2@ NOTE\n1 CONT first line after an empty one\n"
      "0 @N3@ NOTE never pointed to\n"
      "0 TRLR\n");
  EXPECT_EQ(out(), "");
  write_texts();
  EXPECT_EQ(text(1), "one\r\ntwo\r\n\r\none\r\ntwo\r\n");
  EXPECT_EQ(text(2), "one\r\ntwo\r\n");
  EXPECT_EQ(text(3), "\r\nfirst line after an empty one\r\n");
  // No Subject stands behind a note record.
  EXPECT_EQ(count(static_cast<int>(recstore::RecordKind::Subject)), 3);
}

// Texts far longer than the first room kept for a note, in pieces of every
// length (one longer than all the text before it), come out whole, through a
// note record as given inline.
TEST_F(SharedNotes, LongTextsInLongConcPieces) {
  const std::string a(150, 'a'), b(300, 'b'), c(20, 'c'), e(1000, 'e'), g(70, 'g');
  const std::string whole = a + b + c + "\r\n" + g + e + "\r\n";
  run("0 HEAD\n"
      "0 @I1@ INDI\n1 NOTE @N1@\n1 NOTE " +
      a + "\n2 CONC " + b + "\n2 CONC " + c + "\n2 CONT " + g + "\n2 CONC " + e +
      "\n"
      "0 @N1@ NOTE " +
      a + "\n1 CONC " + b + "\n1 CONC " + c + "\n1 CONT " + g + "\n1 CONC " + e +
      "\n"
      "0 @I2@ INDI\n1 NOTE @N1@\n"
      "0 TRLR\n");
  EXPECT_EQ(out(), "");
  write_texts();
  EXPECT_EQ(out(), "");
  EXPECT_EQ(text(1), whole + "\r\n" + whole);
  EXPECT_EQ(text(2), whole);
}

// The lines under a pointer continue no text: a CONT is reported and, like
// a CONC, reaches no file.
TEST_F(SharedNotes, LinesUnderAPointerAreNotCopied) {
  run("0 HEAD\n"
      "0 @N1@ NOTE shared\n"
      "0 @I1@ INDI\n1 NOTE @N1@\n2 CONT not a text\n2 CONC nor this\n1 NOTE after\n"
      "0 TRLR\n");
  const std::string messages =
      "5: Msg: 340: CONT ignored \n"
      "        not a text\n"
      "6: Msg: 201: Unidentified Tag: CONC \n";
  EXPECT_EQ(out(), messages);
  write_texts();
  EXPECT_EQ(out(), messages);
  EXPECT_EQ(text(1), "shared\r\n\r\nafter\r\n");
}

TEST_F(SharedNotes, APointerToNoNoteIsReportedAndCopiesNothing) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n1 NOTE @N9@\n1 NOTE kept\n"
      "0 @I2@ INDI\n1 NOTE @N9@\n2 CONT not a text\n"
      "0 @I3@ INDI\n1 NOTE @N1@\n"  // N1 names a person, not a note
      "0 @N1@ INDI\n"
      "0 TRLR\n");
  EXPECT_EQ(out(),
            "3: Msg: 313: Unreferenced pointer: N9 \n"
            "6: Msg: 313: Unreferenced pointer: N9 \n"
            "7: Msg: 340: CONT ignored \n"
            "        not a text\n"
            "9: Msg: 313: Unreferenced pointer: N1 \n");
  const std::string before = out();
  write_texts();
  EXPECT_EQ(out(), before);
  EXPECT_EQ(text(1), "kept\r\n");
  EXPECT_EQ(text(2), "");
  EXPECT_EQ(text(3), "");
}

TEST_F(SharedNotes, Gedcom7SharedNotesAreTheSame) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n1 SNOTE @N1@\n1 NOTE @N2@\n1 SNOTE inline\n"
      "0 @N1@ SNOTE seven\n1 CONT point\n1 CONC  zero\n"
      "0 @N2@ NOTE mixed\n"
      "0 @I2@ INDI\n1 SNOTE @N3@\n"
      "0 TRLR\n");
  EXPECT_EQ(out(), "11: Msg: 313: Unreferenced pointer: N3 \n");
  write_texts();
  EXPECT_EQ(text(1), "seven\r\npoint zero\r\n\r\nmixed\r\n\r\ninline\r\n");
  EXPECT_EQ(d().xrefs.count(XrefKind::Note), 2);
}

TEST_F(SharedNotes, PassOneRegistersNoteRecordsAtLevelZeroOnly) {
  run("0 HEAD\n"
      "0 @N1@ NOTE a\n"  // 2: note entry 1
      "0 @N1@ NOTE b\n"  // 3: 009; its text is never used
      "1 CONT b2\n"
      "0 @N2@ SNOTE c\n"  // 5: note entry 2
      "0 @I1@ INDI\n"
      "1 @N3@ NOTE d\n"  // 7: 005, and an inline note as before
      "1 NOTE @N1@\n"
      "0 @F1@ FAM\n1 NOTE @N1@\n"  // 10: 511, as every note under a family
      "0 TRLR\n");
  EXPECT_EQ(out(),
            "3: Msg: 009: Duplicate cross reference identifier: N1 \n"
            "7: Msg: 005: Tag can't have Cross Reference Identifer: NOTE \n"
            "10: Msg: 511: Tag subordinated to inappropriate item: NOTE \n"
            "10: Msg: 010: Extra characters on line (ignored). tag: NOTE \n");
  EXPECT_EQ(d().xrefs.count(XrefKind::Note), 2);
  EXPECT_EQ(decoder::lookup_xref(d(), XrefKind::Note, "N1"), 1);
  EXPECT_EQ(decoder::lookup_xref(d(), XrefKind::Note, "N2"), 2);
  EXPECT_EQ(decoder::lookup_xref(d(), XrefKind::Note, "N3"), decoder::kNoRecord);
  write_texts();
  EXPECT_EQ(text(1), "d\r\n\r\na\r\n");
}

TEST_F(SharedNotes, TheListingHasAKindForTheNotes) {
  run("0 HEAD\n0 @I1@ INDI\n1 NOTE @N2@\n"
      "0 @N1@ NOTE x\n0 @N2@ SNOTE y\n0 @LONGNOTE@ NOTE z\n0 @N4@ NOTE\n0 @N5@ NOTE\n"
      "0 TRLR\n");
  decoder::write_cross_reference_listing(d());
  const std::string listing = file("T.CRF");
  const std::string notes =
      "\r\n\r\n                    Contents of cross NOTE ref table (5 items)\r\n"
      "LABEL     REC         LABEL     REC         LABEL     REC         LABEL     REC\r\n"
      "N1          1         N2          2         LONGNOTE    3         N4          4\r\n"
      "N5          5         ";
  // After the five kinds, before the family list.
  const size_t at = listing.find("Contents of cross NOTE");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(listing.find("Contents of cross SUBM"), at);
  EXPECT_EQ(listing.substr(at - 24, notes.size()), notes);
  EXPECT_EQ(listing.substr(at - 24 + notes.size(), 14), "\r\n\r\n          ");
}

}  // namespace
}  // namespace decoder_test
