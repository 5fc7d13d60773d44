// The line reader: how bytes become lines (level, identifier, tag, value),
// the line ends of every kind, and the faulty lines it reports.
#include <gtest/gtest.h>

#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder_fixture_util.h"
#include "platform/console.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

using decoder::LineResult;

// A string literal with the NUL bytes inside it.
template <size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

struct LineCase {
  const char* name;
  std::string input;
  std::string lines;     // the transcript (decoder_fixture_util.h)
  std::string messages;  // the console, whole
};

const LineCase kLineCases[] = {
    {"CrLf", "0 HEAD\r\n1 NAME John /Smith/\r\n0 TRLR\r\n",
     "0||HEAD|N|/CR\n1||NAME|H|John /Smith//CR\n0||TRLR|E\n", ""},
    {"CrAlone", "0 HEAD\r1 NAME John\r0 TRLR\r", "0||HEAD|N|/CR\n1||NAME|H|John/CR\n0||TRLR|E\n",
     ""},
    {"LfAlone", "0 HEAD\n1 NAME John\n0 TRLR\n", "0||HEAD|N|/CR\n1||NAME|H|John/CR\n0||TRLR|E\n",
     ""},
    {"LfCrIsTwoLineEnds", "0 HEAD\n\r1 NAME x\n\r0 TRLR\n",
     "0||HEAD|N|/CR\n1||NAME|H|x/CR\n0||TRLR|E\n", ""},
    // Blank lines are not counted; a line of blanks is a line of level 0
    // without a tag (line 3 here).
    {"BlankLines", "0 HEAD\n\n\r\n\r\r1 NOTE a\n   \n0 TRLR\n",
     "0||HEAD|N|/CR\n1||NOTE|H|a/CR\n0|||N|/CR\n0||TRLR|E\n", ""},
    {"Identifier", "0 @I12@ INDI\n0 TRLR\n", "0|I12|INDI|N|/CR\n0||TRLR|E\n", ""},
    {"LongIdentifierIsKeptWhole", "0 @I152733931767@ INDI x\n0 TRLR\n",
     "0|I152733931767|INDI|H|x/CR\n0||TRLR|E\n", ""},
    {"IdentifierBeyondTheLimitIsCut", "0 @" + std::string(300, 'X') + "@ INDI x\n0 TRLR\n",
     "0|" + std::string(255, 'X') + "|INDI|H|x/CR\n0||TRLR|E\n", ""},
    {"UnterminatedIdentifier", "0 @I1 INDI\n1 NAME x\n0 TRLR\n",
     "0|I1INDI||N|/CR\n1||NAME|H|x/CR\n0||TRLR|E\n", ""},
    {"LongTagKeepsSeven", "0 A\n1 BIRTHPLACE x\n0 TRLR\n",
     "0||A|N|/CR\n1||BIRTHPL|H|x/CR\n0||TRLR|E\n", ""},
    {"FamiBecomesFam", "0 @F1@ FAMILY\n0 FAMI\n0 FAMS x\n0 TRLR\n",
     "0|F1|FAM|N|/CR\n0||FAM|N|/CR\n0||FAMS|H|x/CR\n0||TRLR|E\n", ""},
    // Blanks inside the level are skipped ("0 1" is 01); no blank is needed
    // after it.
    {"LevelDigitsAndBlanks", "0 A\n0 1 NAME x\n1NAME y\n0 TRLR\n",
     "0||A|N|/CR\n1||NAME|H|x/CR\n1||NAME|H|y/CR\n0||TRLR|E\n", ""},
    {"BlanksAfterTheTagBelongToTheValue", "0 NOTE   x \n0 TRLR\n", "0||NOTE|H|  x /CR\n0||TRLR|E\n",
     ""},
    // A level jump is reported and the line skipped; the next line is
    // compared with the level before it.
    {"LevelJumpSkipsTheLine", "0 A\n2 B x\n1 C\n3 D\n0 TRLR\n",
     "0||A|N|/CR\n2||B|S|/CR\n1||C|N|/CR\n3||D|S|/CR\n0||TRLR|E\n",
     "2: Msg: 202: Level increase > 1 (ignored). Tag: B \n"
     "4: Msg: 202: Level increase > 1 (ignored). Tag: D \n"},
    // A level beyond 65535 stops at 65535 with the digit that overflowed.
    {"LevelBeyond65535", "0 A\n99999 B\n65536\n0 TRLR\n",
     "0||A|N|/CR\n65535|||S|/CR\n65535|||S|/CR\n0||TRLR|E\n",
     "2: Msg: 202: Level increase > 1 (ignored). Tag:  \n"
     "3: Msg: 202: Level increase > 1 (ignored). Tag:  \n"},
    {"NoLevel", "0 A\nX Y\n0 TRLR\n", "0||A|N|/CR\n0|||N| Y/CR\n0||TRLR|E\n",
     "2: Msg: 203: Can't find level on line \n"},
    // Control bytes are skipped wherever they stand, NUL and TAB included.
    {"ControlBytes", bytes("0 HE\0AD\n1 NO\x01TE a\0b\n1\tNAME\tx\n0 TRLR\n"),
     "0||HEAD|N|/CR\n1||NOTE|H|ab/CR\n1||NAMEx|N|/CR\n0||TRLR|E\n", ""},
    {"DoubledAtIsOneCharacter", "1 NOTE @@ABC@@\n0 TRLR\n",
     "1||NOTE|H|\\x7FABC\\x7F/CR\n0||TRLR|E\n", ""},
    {"LinesAfterTheTrailerAreNeverRead", "0 TRLR\n0 X\nY\n", "0||TRLR|E\n", ""},
    {"TrailerWithoutLineEnd", "0 A\n0 TRLR", "0||A|N|/CR\n0||TRLR|E\n", ""},
    // An escape that never closes ends with its line; the next line is read.
    {"EscapeNeverClosing", "0 A\n1 NOTE a@#DJULIAN b\n0 TRLR\n",
     "0||A|N|/CR\n1||NOTE|H|a/CR\n0||TRLR|E\n", "2: Msg: 502: Unrecognized escape sequence \n"},
    {"ChangeNeverClosing",
     "1 NOTE a@#C2 b\n1 NOTE \xE2"
     "e\n0 TRLR\n",
     "1||NOTE|H|a/CR\n1||NOTE|H|\\x0B/CR\n0||TRLR|E\n",
     "1: Msg: 501: Bad character set change sequence \n"
     "1: Msg: 501: Bad character set change sequence \n"},
};

class LineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCases, Transcript) {
  const LineCase& c = GetParam();
  DecoderFixture f;
  f.open(c.input);
  EXPECT_EQ(transcript(f.d()), c.lines);
  EXPECT_EQ(f.out(), c.messages);
  EXPECT_EQ(f.err(), "");  // none of these asks for another volume
}

INSTANTIATE_TEST_SUITE_P(Reader, LineCases, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(LineReader, LineNumbersCountReadLineCalls) {
  DecoderFixture f;
  f.open("0 A\n\n\n1 B\n2 C x\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  std::vector<uint32_t> numbers;
  while (decoder::read_line(d) != LineResult::EndOfInput) {
    numbers.push_back(d.line.line_number);
    decoder::skip_rest_of_line(d);
  }
  EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(d.line.line_number, 4u);
  // The trailer's line end is the end of the input, so the trailer is not
  // an accepted line: the last level stays that of line 3.
  EXPECT_EQ(d.line.last_level, 2u);
}

TEST(LineReader, VeryLongLineIsReadWhole) {
  DecoderFixture f;
  std::string value(300000, 'v');
  f.open("0 A\n1 NOTE " + value + "\n1 CONT end\n0 TRLR\n");
  EXPECT_EQ(transcript(f.d()),
            "0||A|N|/CR\n1||NOTE|H|" + value + "/CR\n1||CONT|H|end/CR\n0||TRLR|E\n");
}

TEST(LineReader, ValueCharactersAndPeek) {
  DecoderFixture f;
  f.open("1 NAME ab\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  ASSERT_EQ(decoder::read_line(d), LineResult::HasValue);
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::Peek), 'a');
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::Peek), 'a');
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::InLine), 'a');
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::InLine), 'b');
  // At the line's end CR comes again and again until the next line is read.
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::InLine), decoder::kCarriageReturn);
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::InLine), decoder::kCarriageReturn);
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::Peek), decoder::kCarriageReturn);
  EXPECT_EQ(decoder::read_line(d), LineResult::EndOfInput);
  EXPECT_STREQ(d.line.tag, "TRLR");
}

// The file ends inside a line that is not the trailer: the reader asks for
// the next volume; an empty one ends the input, and it is not asked again.
TEST(LineReader, InputEndingInsideALine) {
  DecoderFixture f;
  f.write("T.G00", "");
  f.add_key();
  f.add_key();
  f.open("0 A\n1 NOTE abc");
  EXPECT_EQ(transcript(f.d()), "0||A|N|/CR\n1||NOTE|H|abc/EOF\n0|||E\n");
  EXPECT_EQ(f.err(), "Insert `.G00' diskette and press any key...\n");
  EXPECT_EQ(f.keys_pressed(), 1);
}

// The last line end of the input is given as the end of the input.
TEST(LineReader, LastLineEndBecomesTheEndOfInput) {
  DecoderFixture f;
  f.write("T.G00", "");
  f.add_key();
  f.open("0 A\n1 NOTE abc\r\n");
  EXPECT_EQ(transcript(f.d()), "0||A|N|/CR\n1||NOTE|H|abc/EOF\n0|||E\n");
}

TEST(LineReader, InterruptKeyStopsAtTheNextByte) {
  DecoderFixture f;
  f.open("0 A\n0 TRLR\n");
  platform::set_interrupt_requested(true);
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::read_line(f.d()); }), "interrupted 2");
  platform::set_interrupt_requested(false);
}

}  // namespace
}  // namespace decoder_test
