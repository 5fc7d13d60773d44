// Character set conversion: what each set delivers for bytes 0x80 and above,
// the @# sequences, and the AccentCode tables in both directions.
#include "decoder/charset.h"

#include <gtest/gtest.h>

#include "decoder/reader.h"
#include "decoder_fixture_util.h"
#include "recstore/accents.h"

namespace decoder_test {
namespace {

using decoder::CharSet;
using Chars = std::vector<uint16_t>;

// One row of the table: value becomes the text of a NOTE line read with set in force. Both results
// are compared exactly, so an empty messages also demands that nothing was printed.
struct ConversionCase {
  const char* name;
  CharSet set;
  std::string value;  // the value of one NOTE line
  Chars delivered;
  std::string messages;
};

// Several literals are split in two because a hex escape takes every hex digit that follows:
// "\xE2" directly before an e would be read as one escape that does not fit a char. Keep the split
// whenever the next character is 0-9 or a-f.
const ConversionCase kConversions[] = {
    {"AnselPair",
     CharSet::Ansel,
     "\xE2"
     "e",
     {11},
     ""},
    {"AnselPairNotInTableDropsTheMark",
     CharSet::Ansel,
     "\xE5"
     "a",
     {'a'},
     ""},
    {"AnselLigatures", CharSet::Ansel, "\xA5\xB5", {6, 5}, ""},
    {"AnselOtherBytesPass", CharSet::Ansel, "\xB3\x80\xFF", {0xB3, 0x80, 0xFF}, ""},
    // The byte behind a mark is delivered as it is, whatever it is.
    {"AnselMarkBeforeMark",
     CharSet::Ansel,
     "\xE2\xE8"
     "a",
     {0xE8, 'a'},
     ""},
    {"AnselMarkBeforeLineEnd", CharSet::Ansel, "x\xE2", {'x'}, ""},
    {"IbmpcAccents", CharSet::Ibmpc, "\xA5\x82\x8E\x9C", {8, 11, 'A', 'L'}, ""},
    {"IbmpcAboveTable",
     CharSet::Ibmpc,
     "\xB3"
     "b",
     {'?', 'b'},
     "1: Msg: 505: Non-IBMPC Character \n"},
    {"MacAccents", CharSet::Macintosh, "\x8E\xCE\xD8", {11, 'O', 7}, ""},
    {"MacUnmapped",
     CharSet::Macintosh,
     "\xA9\xD9",
     {0xA9, 0xD9},
     "1: Msg: 504: Non-Mac Character \n1: Msg: 504: Non-Mac Character \n"},
    {"Ascii", CharSet::Ascii, "a\x82", {'a', '?'}, "1: Msg: 503: Non-ASCII Character \n"},
    {"DoubledAt", CharSet::Ansel, "a@@b", {'a', 0x7F, 'b'}, ""},
    {"ChangeToAscii",
     CharSet::Ansel,
     "ab@#C2@cd\xE2"
     "e",
     {'a', 'b', 'c', 'd', '?', 'e'},
     "1: Msg: 503: Non-ASCII Character \n"},
    {"ChangeBackToAnsel",
     CharSet::Ascii,
     "@#C1@\xE2"
     "e",
     {11},
     ""},
    {"ChangeToOtherNumberChangesNothing",
     CharSet::Ansel,
     "@#C7@\xE2"
     "e",
     {11},
     ""},
    // Inside a sequence bytes are taken as they stand: no conversion, no "@@".
    {"ChangeWithBadCharacters",
     CharSet::Ascii,
     "@#CX\x82"
     "1@\xE2"
     "e",
     {11},
     "1: Msg: 501: Bad character set change sequence \n"
     "1: Msg: 501: Bad character set change sequence \n"},
    {"Escape",
     CharSet::Ansel,
     "x@#DJULIAN@y",
     {'x', 'y'},
     "1: Msg: 502: Unrecognized escape sequence \n"},
    {"EscapeEndedByAt",
     CharSet::Ansel,
     "x@#@y",
     {'x', 'y'},
     "1: Msg: 502: Unrecognized escape sequence \n"},
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

// Each row gets its own DecoderFixture, so a character set changed by one row's @# sequence cannot
// reach the next.
TEST_P(Conversions, Delivered) {
  const ConversionCase& c = GetParam();
  DecoderFixture f;
  f.open("1 NOTE " + c.value + "\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  // Only the starting set: a sequence in the value may replace it. ChangeBackToAnsel starts in
  // Ascii, yet its E2 and e arrive as 11, because @#C1@ comes first.
  d.chars.charset = c.set;
  ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
  // Must come before the check of the messages, since bytes are converted, and complaints about
  // them printed, only as the value is consumed.
  EXPECT_EQ(value_chars(d), c.delivered);
  EXPECT_EQ(f.out(), c.messages);
  // The line after it is read as usual.
  EXPECT_EQ(decoder::read_line(d), decoder::LineResult::EndOfInput);
  // Shows that reading the value stopped at its line end. In AnselMarkBeforeLineEnd the mark is
  // the last byte, and it must not swallow the line break as its base letter.
  EXPECT_STREQ(d.line.tag, "TRLR");
}

INSTANTIATE_TEST_SUITE_P(Charset, Conversions, ::testing::ValuesIn(kConversions),
                         [](const ::testing::TestParamInfo<ConversionCase>& param) {
                           // The row's name becomes part of the test's name, so it must be unique
                           // and hold only letters, digits and underscores.
                           return std::string(param.param.name);
                         });

// Starts from Ascii, where E2 would arrive as '?'; getting 11 therefore proves that the reset
// governs conversion and not just the field.
TEST(Charset, ResetReturnsToAnsel) {
  DecoderFixture f;
  f.open(
      "1 NOTE \xE2"
      "e\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  d.chars.charset = CharSet::Ascii;
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::Reset), 0);
  EXPECT_EQ(d.chars.charset, CharSet::Ansel);
  ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
  EXPECT_EQ(value_chars(d), Chars{11});
}

// Peek shows the byte as it stands; the conversion comes when it is consumed.
TEST(Charset, PeekDoesNotConvert) {
  DecoderFixture f;
  f.open("1 NOTE \x82\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  d.chars.charset = CharSet::Ibmpc;
  ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
  // The peek must also leave the byte in place: the next call gets the same 0x82, now converted to
  // 11.
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::Peek), 0x82);
  EXPECT_EQ(decoder::read_char(d, decoder::CharMode::InLine), 11);
}

// Every letter code is reached from each of its inputs, and comes back out as
// its code page 437 byte.
TEST(AccentTables, EveryLetterBothWays) {
  for (const recstore::AccentRow& row : recstore::kAccentTable) {
    SCOPED_TRACE(row.code);
    // Codes 0, 10 and 13 (NUL, line feed and carriage return in ASCII) stand for no letter. Their
    // rows must have no input byte, and converting them gives '?'.
    bool letter = row.code != 0 && row.code != 10 && row.code != 13;
    if (!letter) {
      EXPECT_EQ(recstore::accent_to_cp437(row.code), '?');
      EXPECT_EQ(row.ibmpc_in, 0);
      continue;
    }
    EXPECT_EQ(decoder::ibmpc_input(row.ibmpc_in), row.code);
    EXPECT_EQ(decoder::macintosh_input(row.mac_in), row.code);
    // A row has two code page 437 columns, tested separately: ibmpc_in is the byte accepted as
    // input and given back here, cp437 the one that cp437_to_accent looks up.
    EXPECT_EQ(recstore::accent_to_cp437(row.code), row.ibmpc_in);
    EXPECT_EQ(recstore::cp437_to_accent(row.cp437), row.code);
    EXPECT_EQ(recstore::kCleanCp437[row.code], row.cp437);
    // Codes 5 and 6 are the ligatures, which ANSEL writes as a single byte (B5 and A5 in
    // AnselLigatures), so there is no mark and base to look up.
    if (row.code != 5 && row.code != 6) {
      EXPECT_EQ(decoder::ansel_pair(row.ansel_mark, row.ansel_base), row.code);
    }
  }
  // 0 is the answer for input that matches no letter, whether a plain character or an empty pair.
  EXPECT_EQ(recstore::cp437_to_accent('a'), 0);
  EXPECT_EQ(decoder::ansel_pair(0, 0), 0);
}

TEST(AccentTables, InputTableCoverage) {
  // The counter is wider than a byte on purpose: a uint8_t would wrap from 0xFF to 0 and the loop
  // would never end.
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    // Mapped does not mean accented: 8E and 9C lie in this range and give plain A and L.
    bool ibmpc_mapped = b <= 0xA5;
    EXPECT_EQ(decoder::ibmpc_input(static_cast<uint8_t>(b)) != decoder::kNoChar, ibmpc_mapped);
    // What remains mapped is 80-9F, AE, BE, CB-CF and D8, in line with the rows above: CE and D8
    // convert, A9 and D9 bring message 504.
    bool mac_unmapped = (b >= 0xA0 && b <= 0xAD) || (b >= 0xAF && b <= 0xBD) ||
                        (b >= 0xBF && b <= 0xCA) || (b >= 0xD0 && b <= 0xD7) || b > 0xD8;
    EXPECT_EQ(decoder::macintosh_input(static_cast<uint8_t>(b)) == decoder::kNoChar, mac_unmapped);
  }
}

}  // namespace
}  // namespace decoder_test
