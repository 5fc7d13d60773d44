// NOTE, TEXT and CONT in pass 3: which lines are listed for the text files,
// which are read silently, and the continuation of a submitter's items.
#include <gtest/gtest.h>

#include "decoder/messages.h"
#include "decoder/tags/tag_table.h"
#include "platform/memory.h"
#include "source_run_util.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::LevelEntry;

std::vector<std::string> listed(decoder::Decoder& d) {
  std::vector<std::string> all;
  for (size_t i = 0; i < d.texts.size(); ++i) {
    all.push_back(std::to_string(d.texts.at(i).record) + "@" + std::to_string(d.texts.at(i).line));
  }
  return all;
}

TEST_F(SourceRun, TextLinesAreListedAndTheirContinuationsReadSilently) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n1 NOTE First note\n2 CONT more\n2 CONT\n"  // 3
      "1 NOTE\n"                                               // 6: an empty note
      "0 @T1@ TITL Deeds\n1 TEXT Copied\n2 CONT again\n"       // 8
      "0 @I2@ INDI\n1 SOUR A diary\n2 CONT p. 4\n"             // 11
      "0 TRLR\n");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(listed(d()), (std::vector<std::string>{"1@3", "1@6", "2@8", "3@11"}));
}

TEST_F(SourceRun, TextTagsInTheWrongPlace) {
  run("0 HEAD\n"
      "0 @F1@ FAM\n1 NOTE Family note\n2 CONT lost\n"  // 3: 511, then 340 and the echo
      "0 @I1@ INDI\n1 CONT stray\n"                    // 6: 340
      "1 TEXT x\n"                                     // 7: nothing, the driver's 010
      "0 CONT top\n0 TEXT top\n0 NOTE top\n"           // 8-10: 510
      "0 @S1@ SOUR Deed\n1 CONT lost\n"                // 12: a CONT under a source
      "0 TRLR\n");
  EXPECT_EQ(out(),
            "3: Msg: 511: Tag subordinated to inappropriate item: NOTE \n"
            "3: Msg: 010: Extra characters on line (ignored). tag: NOTE \n"
            "4: Msg: 340: CONT ignored \n"
            "        lost\n"
            "6: Msg: 340: CONT ignored \n"
            "        stray\n"
            "7: Msg: 010: Extra characters on line (ignored). tag: TEXT \n"
            "8: Msg: 510: Tag may not be at level 0: CONT \n"
            "8: Msg: 010: Extra characters on line (ignored). tag: CONT \n"
            "9: Msg: 510: Tag may not be at level 0: TEXT \n"
            "9: Msg: 010: Extra characters on line (ignored). tag: TEXT \n"
            "10: Msg: 510: Tag may not be at level 0: NOTE \n"
            "10: Msg: 010: Extra characters on line (ignored). tag: NOTE \n"
            "12: Msg: 340: CONT ignored \n"
            "        lost\n");
  EXPECT_TRUE(d().texts.empty());
}

TEST_F(SourceRun, NoMemoryForTheTextList) {
  // The LevelStack gets its room first, so that the list is what fails.
  ASSERT_TRUE(d().levels.store(4, LevelEntry()));
  platform::inject_alloc_fault(1, true);
  const std::string stop = test_support::how_it_stops([&] {
    call(decoder::handle_note, "1 NOTE x", LevelEntry{ContextKind::Individual, 1, 0});
  });
  platform::inject_alloc_fault(0);
  EXPECT_EQ(stop, "fatal 10");
  EXPECT_EQ(out(), "1: FATAL -- No memory for text list \n");
}

TEST(TextListStorage, GrowsPastItsFirstBlockInOrder) {
  decoder::TextList list;
  for (uint32_t k = 0; k < 1000; ++k) ASSERT_TRUE(list.add(static_cast<uint16_t>(k % 7), k * 3));
  ASSERT_EQ(list.size(), 1000u);
  for (uint32_t k = 0; k < 1000; ++k) {
    EXPECT_EQ(list.at(k).record, k % 7);
    EXPECT_EQ(list.at(k).line, k * 3);
  }
  // When doubling finds no memory, one more entry is still tried.
  platform::inject_alloc_fault(1);
  for (uint32_t k = 1000; k < 1030; ++k) ASSERT_TRUE(list.add(1, k));
  platform::inject_alloc_fault(0);
  EXPECT_EQ(list.at(1029).line, 1029u);
}

}  // namespace
}  // namespace decoder_test
