// Character set conversion: what each set delivers for bytes 0x80 and above,
// the @# sequences, and the AccentCode tables in both directions.
#include "decoder/charset.h"

#include <gtest/gtest.h>

#include "decoder/reader.h"
#include "decoder_fixture_util.h"
#include "recstore/accents.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/textfile_names.h"
#include "source_run_util.h"
#include "tests/support/accent_letters.h"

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
    // The other bytes are read through their Unicode character: đ, a control
    // character and a byte the set leaves undefined.
    {"AnselOtherBytesThroughUnicode",
     CharSet::Ansel,
     "\xB3\x80\xFF",
     {'d', '?', '?'},
     "1: Msg: 506: Character can't be converted U+0080 U+FFFD \n"},
    // All the marks before a letter go with it; a letter with two marks is
    // its base letter.
    {"AnselMarkBeforeMark",
     CharSet::Ansel,
     "\xE2\xE8"
     "a",
     {'a'},
     ""},
    {"AnselMarkBeforeLineEnd", CharSet::Ansel, "x\xE2", {'x'}, ""},
    {"AnselMarksBeforeLineEnd", CharSet::Ansel, "x\xE2\xF2", {'x'}, ""},
    // A mark before a character that is no plain letter is dropped and the
    // character read as it stands: Ø, Æ, a digit, a byte without a character.
    {"AnselMarkBeforeAnselLetters",
     CharSet::Ansel,
     "\xE2\xA2\xE5\xA5\xE2"
     "5\xE2\xD0",
     {'O', 6, '5', '?'},
     "1: Msg: 506: Character can't be converted U+FFFD \n"},
    {"IbmpcAccents", CharSet::Ibmpc, "\xA5\x82\x8E\x9C", {8, 11, 'A', 'L'}, ""},
    {"IbmpcAboveTable",
     CharSet::Ibmpc,
     "\xB3"
     "b\xE1",
     {'?', 'b', 's'},
     "1: Msg: 506: Character can't be converted U+2502 \n"},
    {"MacAccents", CharSet::Macintosh, "\x8E\xCE\xD8", {11, 'O', 7}, ""},
    {"MacBeyondTable",
     CharSet::Macintosh,
     "\xA9\xD9\xC9",
     {'?', 'Y', '.', '.', '.'},
     "1: Msg: 506: Character can't be converted U+00A9 \n"},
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

TEST_P(Conversions, Delivered) {
  const ConversionCase& c = GetParam();
  DecoderFixture f;
  f.open("1 NOTE " + c.value + "\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  d.chars.charset = c.set;
  ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
  EXPECT_EQ(value_chars(d), c.delivered);
  // The line after it is read as usual; a 506 of the line comes as it ends.
  EXPECT_EQ(decoder::read_line(d), decoder::LineResult::EndOfInput);
  EXPECT_STREQ(d.line.tag, "TRLR");
  EXPECT_EQ(f.out(), c.messages);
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

using test_support::AccentLetter;
using test_support::kAccentLetters;

std::string letter_trace(const AccentLetter& l) {
  return "code " + std::to_string(l.code) + " " + (is_letter(l) ? l.letter : "(no letter)");
}

// Every letter code is reached from each of its inputs, and comes back out as
// its code page 437 byte; the two codes that are no letters come out as '?'
// (the cleaners write a blank for them). The row of the shared table says the
// same as the letter table written out in the tests.
TEST(AccentTables, EveryLetterBothWays) {
  for (const AccentLetter& l : kAccentLetters) {
    SCOPED_TRACE(letter_trace(l));
    const recstore::AccentRow& row = recstore::kAccentTable[l.code];
    EXPECT_EQ(row.code, l.code);
    EXPECT_EQ(row.cp437, l.cp437);
    EXPECT_EQ(recstore::accent_to_cp437(l.code), l.cp437);
    if (!is_letter(l)) {
      EXPECT_EQ(l.cp437, '?');
      EXPECT_EQ(recstore::kCleanedCp437[l.code], ' ');
      continue;
    }
    EXPECT_EQ(row.ibmpc_in, l.cp437);
    EXPECT_EQ(row.mac_in, l.mac);
    EXPECT_EQ(decoder::ibmpc_input(l.cp437), l.code);
    EXPECT_EQ(decoder::macintosh_input(l.mac), l.code);
    EXPECT_EQ(recstore::cp437_to_accent(l.cp437), l.code);
    EXPECT_EQ(recstore::kCleanedCp437[l.code], l.cp437);
    if (l.ansel[1] != 0) {
      EXPECT_EQ(row.ansel_mark, l.ansel[0]);
      EXPECT_EQ(row.ansel_base, l.ansel[1]);
      EXPECT_EQ(decoder::ansel_pair(l.ansel[0], l.ansel[1]), l.code);
    } else {
      EXPECT_EQ(row.ansel_mark, 0);
    }
  }
  EXPECT_EQ(recstore::cp437_to_accent('a'), 0);
  EXPECT_EQ(decoder::ansel_pair(0, 0), 0);
}

// The letter code the table gives an IBM PC, a Macintosh byte or an ANSEL
// pair; 0 when it gives none.
uint16_t code_of(bool (*matches)(const AccentLetter&, unsigned, unsigned), unsigned a,
                 unsigned b = 0) {
  for (const AccentLetter& l : kAccentLetters) {
    if (is_letter(l) && matches(l, a, b)) return l.code;
  }
  return 0;
}
bool cp437_is(const AccentLetter& l, unsigned byte, unsigned) { return l.cp437 == byte; }
bool mac_is(const AccentLetter& l, unsigned byte, unsigned) { return l.mac == byte; }
bool pair_is(const AccentLetter& l, unsigned mark, unsigned base) {
  return l.ansel[1] != 0 && l.ansel[0] == mark && l.ansel[1] == base;
}

// No input byte or ANSEL pair gives a letter code other than the one the
// letter table gives it: the input tables hold no letter beyond it.
TEST(AccentTables, NoOtherInputGivesALetterCode) {
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    const uint16_t ibmpc = decoder::ibmpc_input(static_cast<uint8_t>(b));
    const uint16_t mac = decoder::macintosh_input(static_cast<uint8_t>(b));
    EXPECT_EQ(ibmpc < 0x20 ? ibmpc : 0, code_of(cp437_is, b));
    EXPECT_EQ(mac < 0x20 ? mac : 0, code_of(mac_is, b));
  }
  for (unsigned mark = 0xE1; mark <= 0xF0; ++mark) {
    for (unsigned base = 0; base <= 0xFF; ++base) {
      EXPECT_EQ(decoder::ansel_pair(static_cast<uint16_t>(mark), static_cast<uint16_t>(base)),
                code_of(pair_is, mark, base))
          << mark << " " << base;
    }
  }
}

// The reader delivers every letter from its bytes in each character set.
TEST(AccentTables, TheReaderDeliversEveryLetterInEachSet) {
  struct SetCase {
    CharSet set;
    std::string (*bytes)(const AccentLetter&);
  };
  const SetCase sets[] = {
      {CharSet::Ansel, [](const AccentLetter& l) { return test_support::ansel_bytes(l); }},
      {CharSet::Ibmpc, [](const AccentLetter& l) { return std::string(1, char(l.cp437)); }},
      {CharSet::Macintosh, [](const AccentLetter& l) { return std::string(1, char(l.mac)); }},
  };
  for (const SetCase& c : sets) {
    SCOPED_TRACE(static_cast<int>(c.set));
    std::string value;
    Chars codes;
    for (const AccentLetter& l : kAccentLetters) {
      if (!is_letter(l)) continue;
      value += c.bytes(l) + "-";
      codes.push_back(l.code);
      codes.push_back('-');
    }
    DecoderFixture f;
    f.open("1 NOTE " + value + "\n0 TRLR\n");
    decoder::Decoder& d = f.d();
    d.chars.charset = c.set;
    ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
    EXPECT_EQ(value_chars(d), codes);
    EXPECT_EQ(f.out(), "");
  }
}

// Through the whole text-file pass: a note of every letter in a file of each
// declared character set lands in the text file as the letters' code page
// 437 bytes.
TEST(AccentTables, EveryLetterReachesTheTextFileAsItsCodePage437Byte) {
  struct SetCase {
    const char* name;
    std::string (*bytes)(const AccentLetter&);
  };
  const SetCase sets[] = {
      {"ANSEL", [](const AccentLetter& l) { return test_support::ansel_bytes(l); }},
      {"IBMPC", [](const AccentLetter& l) { return std::string(1, char(l.cp437)); }},
      {"MACINTOSH", [](const AccentLetter& l) { return std::string(1, char(l.mac)); }},
  };
  for (const SetCase& c : sets) {
    SCOPED_TRACE(c.name);
    std::string note, expected;
    for (const AccentLetter& l : kAccentLetters) {
      if (!is_letter(l)) continue;
      note += c.bytes(l) + " ";
      expected += std::string(1, static_cast<char>(l.cp437)) + " ";
    }
    note.pop_back();
    expected.pop_back();
    SourceRunner r;
    r.d().output_name = r.f.dir() + "/ACCENT.EDB";
    r.run(std::string("0 HEAD\n1 CHAR ") + c.name + "\n0 @I1@ INDI\n1 NOTE " + note + "\n0 TRLR\n");
    r.write_texts();
    const uint16_t number = recstore::get_le16(r.subject(1) + recstore::subject::kNumber);
    const std::string path = recstore::text_file_name(r.d().output_name, number, "TXT");
    EXPECT_EQ(r.file(path.substr(path.rfind('/') + 1)), expected + "\r\n");
  }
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
