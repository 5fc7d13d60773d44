// Title records: a TITL record and the fields its lines fill, titles under a
// source (references in its footnote), and the TITL lines that are no title
// record.
#include <gtest/gtest.h>

#include <cstring>

#include "decoder/records.h"
#include "recstore/format.h"
#include "recstore/places.h"
#include "recstore/texts.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

namespace subj = recstore::subject;

class TitleRun : public SourceRun {
 protected:
  // The place parts of a place field, innermost first, joined by "|".
  std::string place(uint16_t subject_number, unsigned slot) {
    uint16_t n = be16(subject(subject_number), subj::slot_offset(slot) + recstore::slot::kPlace);
    std::string text;
    for (uint16_t part : recstore::place_chain(d().store, n)) {
      if (part == 0) break;
      if (!text.empty()) text += "|";
      text += recstore::place_part_text(d().store, part);
    }
    return text;
  }
  std::string abbreviation(uint16_t n) {
    const char* p = reinterpret_cast<const char*>(subject(n) + subj::kAbbreviation);
    return std::string(p, strnlen(p, subj::kAbbreviationSize));
  }
};

TEST_F(TitleRun, ATitleRecordAndItsFields) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n1 NAME Ann /Lee/\n"
      "0 @T1@ TITL Records of Salem\n"  // 4: title record 2 (pass 1)
      "1 AUTH @I1@\n"                   // 5
      "1 REPO Essex Institute\n"        // 6: a new individual, 3
      "1 PUBL Salem, Essex, Mass.\n"    // 7
      "1 SERS Vol 3\n"                  // 8
      "1 CALN F74 S1\n"                 // 9
      "1 ABBR ABC\n"                    // 10
      "1 ABBR  !\"\n"                   // 11: OR-ed into the first
      "1 TEXT Transcribed\n"            // 12: the title's source text
      "2 CONT Baptisms\n"               // 13
      "0 TRLR\n");
  EXPECT_EQ(out(), "");
  ASSERT_EQ(count(1), 3);
  const uint8_t* title = subject(2);
  EXPECT_TRUE(title[0] == 0 && title[1] == 0);
  EXPECT_EQ(name(2), "Records of Salem");
  EXPECT_EQ(be16(title, subj::kAuthor), 1);
  EXPECT_EQ(be16(subject(2), subj::kRepository), 3);
  EXPECT_EQ(name(3), "Essex Institute");
  EXPECT_EQ(place(2, 0), "Salem|Essex, Mass.");
  EXPECT_EQ(place(2, 1), "Vol 3");
  EXPECT_EQ(name_chunk(be16(subject(2), subj::kCallNumber)), "F74_S1");
  // 'A' | ' ', 'B' | '!', 'C' | '"'.
  EXPECT_EQ(abbreviation(2), "acc");
  ASSERT_EQ(d().texts.size(), 1u);
  EXPECT_EQ(d().texts.at(0).record, 2);
  EXPECT_EQ(d().texts.at(0).line, 12u);
}

TEST_F(TitleRun, TitlesUnderASourceAreReferencesInItsFootnote) {
  run("0 HEAD\n"
      "0 @T1@ TITL Old Deeds\n"  // title record 1
      "0 @S1@ SOUR Letter\n"     // footnote 1
      "1 TITL @T1@\n"            // 4
      "1 TITL A new title\n"     // 5: a new title record, 2
      "2 AUTH @T1@\n"            // 6: a title record as the author
      "2 PUBL Boston\n"
      "1 TITL @T9@\n"  // 8: 348, then a new, empty title record 3
      "0 @S2@ SOUR aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee ffffffff gggggggg hh\n"
      "1 TITL @T1@\n"  // 10: no length left
      "0 TRLR\n");
  EXPECT_EQ(out(),
            "8: Msg: 348: Unreferenced pointer: T9 \n"
            "10: Msg: 359: Footnote string too long - truncated. \n");
  ASSERT_EQ(count(1), 3);
  std::vector<uint16_t> w = footnote(1);
  EXPECT_EQ(note_text(static_cast<uint16_t>(w[0] - 16383)), "Letter");
  EXPECT_EQ(std::vector<uint16_t>(w.begin() + 1, w.begin() + 5),
            (std::vector<uint16_t>{20480 + 1, 20480 + 2, 20480 + 3, 0}));
  EXPECT_EQ(counter(1), 7 + 3 * 7);
  EXPECT_EQ(name(2), "A new title");
  EXPECT_EQ(be16(subject(2), subj::kAuthor), 1);
  EXPECT_EQ(place(2, 0), "Boston");
  EXPECT_EQ(name(3), "");
  EXPECT_EQ(footnote(2)[8], 0);
}

TEST_F(TitleRun, LinesThatFindNoTitleRecord) {
  // A personal title under an individual; nothing under an event (the
  // driver reports the value); the title fields under anything but a title
  // record (511); an author pointer that names nobody sets nothing; a long
  // abbreviation keeps 24 characters.
  run("0 HEAD\n"
      "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 TITL Dr\n"       // 4
      "1 BIRT\n2 TITL x\n"                               // 6
      "1 AUTH Bob\n1 PUBL Salem\n1 CALN 1\n1 ABBR x\n"   // 7-10
      "0 @T1@ TITL Deeds\n1 AUTH @X1@\n2 NAME Nobody\n"  // 11-13
      "1 ABBR abcdefghijklmnopqrstuvwxyz\n"              // 14
      "0 TRLR\n");
  EXPECT_EQ(out(),
            "6: Msg: 010: Extra characters on line (ignored). tag: TITL \n"
            "7: Msg: 511: Tag subordinated to inappropriate item: AUTH \n"
            "7: Msg: 010: Extra characters on line (ignored). tag: AUTH \n"
            "8: Msg: 511: Tag subordinated to inappropriate item: PUBL \n"
            "8: Msg: 010: Extra characters on line (ignored). tag: PUBL \n"
            "9: Msg: 511: Tag subordinated to inappropriate item: CALN \n"
            "9: Msg: 010: Extra characters on line (ignored). tag: CALN \n"
            "10: Msg: 511: Tag subordinated to inappropriate item: ABBR \n"
            "10: Msg: 010: Extra characters on line (ignored). tag: ABBR \n"
            "12: Msg: 348: Unreferenced pointer: X1 \n"
            "13: Msg: 010: Extra characters on line (ignored). tag: NAME \n"
            "14: Msg: 010: Extra characters on line (ignored). tag: ABBR \n");
  ASSERT_EQ(count(1), 2);
  EXPECT_EQ(name(1), "Ann Lee Dr");
  EXPECT_EQ(be16(subject(2), subj::kAuthor), 0);
  EXPECT_EQ(abbreviation(2), "abcdefghijklmnopqrstuvwx");
}

}  // namespace
}  // namespace decoder_test
