// Later NAME lines: the first NAME is the one stored; each later one is
// reported once and, with its TYPE, becomes an "Also known as" line of the
// individual's note file, where it stands among the notes.
#include <gtest/gtest.h>

#include <string>

#include "decoder/passes.h"
#include "source_run_util.h"

namespace decoder_test {
namespace {

class LaterNames : public SourceRun {
 protected:
  std::string notes(uint16_t n) { return text_file(n, "TXT"); }
};

const std::string k326 = "Msg: 326: Later NAME kept in the note file \n";

TEST_F(LaterNames, TheFirstNameIsStoredTheOthersGoToTheNotes) {
  run("0 HEAD\n"
      "0 @I1@ INDI\n"                  // 2
      "1 NAME Mary /Smith/\n"          // 3: stored
      "2 TYPE birth\n"                 // 4: 201, the first NAME's TYPE has no place
      "1 NOTE Born in Salem.\n"        // 5
      "1 NAME Mary /Jones/\n"          // 6: 326
      "2 TYPE married\n"               // 7
      "1 NAME  Polly  \n"              // 8: 326, no TYPE
      "1 NAME\n"                       // 9: no words: nothing
      "0 @I2@ INDI\n1 NAME /Brown/\n"  // the first name of another individual
      "0 TRLR\n");
  EXPECT_EQ(name(1), "Mary Smith");
  EXPECT_EQ(name(2), "Brown");
  EXPECT_EQ(out(), "4: Msg: 201: Unidentified Tag: TYPE \n6: " + k326 + "8: " + k326);
  write_texts();
  EXPECT_EQ(notes(1),
            "Born in Salem.\r\n\r\nAlso known as: Mary Jones (married)\r\n\r\n"
            "Also known as: Polly\r\n");
  EXPECT_EQ(text_file(2, "TXT"), "");  // none written for I2
}

TEST_F(LaterNames, AnAliasBeforeAnyNoteAndAccentedLetters) {
  // The first NAME has ANSEL's e acute; a later one comes before the notes,
  // and each TYPE adds its kind.
  run("0 HEAD\n0 @I1@ INDI\n1 NAME Jos\xE2"
      "e /Garc\xE2"
      "ia/\n1 NAME Pepe\n2 TYPE aka\n2 TYPE nickname\n1 NOTE Later.\n0 TRLR\n");
  EXPECT_EQ(out(), "4: " + k326);
  write_texts();
  EXPECT_EQ(notes(1), "Also known as: Pepe (aka) (nickname)\r\n\r\nLater.\r\n");
}

}  // namespace
}  // namespace decoder_test
