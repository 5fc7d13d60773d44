// SOUR in all its forms: the header's source, pointers and new footnotes
// under individuals, families and their events, an individual's source
// text, level-0 source records, and the lines it refuses.
#include <gtest/gtest.h>

#include "decoder/records.h"
#include "decoder/tags/tag_table.h"
#include "recstore/format.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

namespace subj = recstore::subject;
namespace marr = recstore::marriage;
using decoder::ContextKind;
using decoder::LevelEntry;

constexpr unsigned kSlotSource = recstore::slot::kSource;

TEST_F(SourceRun, CitationsAttachToWhatTheyStandUnder) {
  run("0 HEAD\n"                  // 1
      "1 SOUR PAF\n"              // 2 echoed
      "0 @I1@ INDI\n"             // 3
      "1 NAME Ann /Lee/\n"        // 4
      "2 SOUR y\n"                // 5 under a NAME: 323
      "1 SOUR @S1@\n"             // 6 the individual's source
      "1 BIRT\n"                  // 7
      "2 DATE 1850\n"             // 8
      "2 SOUR @S1@\n"             // 9 the birth's source
      "1 SOUR Her diary, p. 3\n"  // 10 a source text, no footnote
      "2 CONT more\n"             // 11
      "1 SOUR\n"                  // 12 an empty one: a new footnote, replaces S1
      "2 TEXT 1850\n"             // 13
      "1 SOUR @S9@\n"             // 14 313
      "0 @F1@ FAM\n"              // 15
      "1 HUSB @I1@\n"             // 16
      "1 MARR\n"                  // 17
      "2 SOUR Church book\n"      // 18 the marriage slot's source
      "1 SOUR Family Bible\n"     // 19 the family's source
      "0 @F2@ FAM\n"              // 20 no Marriage
      "1 SOUR Lost\n"             // 21 323, dropped
      "0 SOUR Unattached\n"       // 22 324, a footnote of its own
      "0 @S1@ SOUR Letter\n"      // 23 the source record
      "0 TRLR\n");
  EXPECT_EQ(out(),
            "Source is PAF\n"
            "5: Msg: 323: Tag subordinated to inappropriate item: SOUR \n"
            "14: Msg: 313: Unreferenced pointer: S9 \n"
            "21: Msg: 323: Tag subordinated to inappropriate item: SOUR \n"
            "22: Msg: 324: Zero level source tag must have CRI. Tag: SOUR \n");
  // S1 is footnote 1 (pass 1); pass 3 made 2 (line 12), 3, 4 and 5.
  ASSERT_EQ(count(6), 5);
  EXPECT_EQ(be16(subject(1), subj::kSource), 2);
  EXPECT_EQ(be16(subject(1), subj::slot_offset(0) + kSlotSource), 1);
  EXPECT_EQ(footnote(2)[0], 1850);
  EXPECT_EQ(be16(marriage(1), marr::slot_offset(0) + kSlotSource), 3);
  EXPECT_EQ(be16(marriage(1), marr::kSource), 4);
  EXPECT_EQ(note_text(static_cast<uint16_t>(footnote(3)[0] - 16383)), "Church");
  EXPECT_EQ(note_text(static_cast<uint16_t>(footnote(4)[1] - 16383)), "Bible");
  EXPECT_EQ(note_text(static_cast<uint16_t>(footnote(5)[0] - 16383)), "Unattached");
  EXPECT_EQ(note_text(static_cast<uint16_t>(footnote(1)[0] - 16383)), "Letter");
  // The source text is listed for the text-file pass, and nothing else.
  ASSERT_EQ(d().texts.size(), 1u);
  EXPECT_EQ(d().texts.at(0).record, 1);
  EXPECT_EQ(d().texts.at(0).line, 10u);
}

TEST_F(SourceRun, APointerValueIsNotTurnedIntoWords) {
  run("0 HEAD\n0 @S1@ SOUR @S2@\n0 @S2@ SOUR Deed\n0 @I1@ INDI\n1 SOUR @S1@ 1\n0 TRLR\n");
  // A pointer line keeps the footnote's words; what follows the pointer is
  // the driver's.
  EXPECT_EQ(footnote(1)[0], 0);
  EXPECT_EQ(be16(subject(1), subj::kSource), 1);
  EXPECT_EQ(out(), "5: Msg: 010: Extra characters on line (ignored). tag: SOUR \n");
}

TEST_F(SourceRun, UnderATitleASourceIsRefused) {
  call(decoder::handle_sour, "1 SOUR @S1@", LevelEntry{ContextKind::Title, 1, 0});
  EXPECT_EQ(out(), "1: Msg: 323: Tag subordinated to inappropriate item: SOUR \n");
  EXPECT_EQ(d().pending.kind, ContextKind::None);
}

TEST_F(SourceRun, AnIdentifiedLineThatPassOneDidNotRegister) {
  call(decoder::handle_sour, "0 @Q1@ SOUR text", LevelEntry{});
  EXPECT_EQ(out(),
            "1: Msg: 312 Can't find CRI in table \n"
            "1: Msg: 010: Extra characters on line (ignored). tag: SOUR \n");
  EXPECT_EQ(count(6), 0);
  EXPECT_EQ(d().pending.kind, ContextKind::None);
}

TEST_F(SourceRun, SlotsOutsideTheRecordAreNeverWritten) {
  // An event entry whose slot is -1 (or beyond the record) has no source
  // field: the citation is dropped, not written somewhere else.
  ASSERT_EQ(decoder::new_subject(d()), 1);
  call(decoder::handle_sour, "1 SOUR Note", LevelEntry{ContextKind::IndividualEvent, 1, -1});
  call(decoder::handle_sour, "1 SOUR Note", LevelEntry{ContextKind::IndividualEvent, 1, 6});
  const uint8_t* s = subject(1);
  for (unsigned k = 0; k < subj::kSlotCount; ++k) {
    EXPECT_EQ(be16(s, subj::slot_offset(k) + kSlotSource), 0);
  }
  EXPECT_EQ(be16(s, subj::kSource), 0);
  EXPECT_EQ(out(), "");
}

}  // namespace
}  // namespace decoder_test
