// UTF-8 and Windows 1252 input: what each character becomes in the
// database's character set, and every kind of malformed UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/reader.h"
#include "decoder/unicode_letters.h"
#include "decoder_fixture_util.h"
#include "platform/utf8.h"
#include "tests/support/accent_letters.h"

namespace decoder_test {
namespace {

using decoder::CharSet;
using Chars = std::vector<uint16_t>;

std::string utf8(uint32_t cp) {
  unsigned char bytes[platform::kUtf8Longest];
  return std::string(reinterpret_cast<const char*>(bytes), platform::put_utf8(cp, bytes));
}

struct Read {
  Chars chars;
  std::string messages;
};

// The value of one NOTE line read under `set`, and the messages; the line
// after it must read as usual.
Read read_value(CharSet set, const std::string& value) {
  DecoderFixture f;
  f.open("1 NOTE " + value + "\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  d.chars.charset = set;
  Read r;
  if (decoder::read_line(d) != decoder::LineResult::HasValue) return r;
  r.chars = value_chars(d);
  EXPECT_EQ(decoder::read_line(d), decoder::LineResult::EndOfInput);
  EXPECT_STREQ(d.line.tag, "TRLR");
  r.messages = f.out();
  return r;
}

// Every line of `ged` read under `set` (transcript), and the messages.
std::string lines_under(CharSet set, const std::string& ged, std::string* messages) {
  DecoderFixture f;
  f.open(ged);
  f.d().chars.charset = set;
  const std::string t = transcript(f.d());
  *messages = f.out();
  return t;
}

// 'x', the characters, 'y': the test values stand between two plain letters,
// so that what comes before and after a character is seen too.
Chars between_x_and_y(const Chars& chars) {
  Chars all = {'x'};
  all.insert(all.end(), chars.begin(), chars.end());
  all.push_back('y');
  return all;
}

const char* const k506 = "1: Msg: 506: Character can't be converted ";
const char* const k507 = "1: Msg: 507: Malformed UTF-8 sequence \n";

struct CharCase {
  uint32_t cp;
  Chars becomes;  // empty: '?' with 506 and the code
};

// What characters become: the AccentCode letters, base letters, the letters
// given a plain letter of their own, typography, and characters with no
// equivalent.
const CharCase kChars[] = {
    {0x00E9, {11}},             // é
    {0x00C5, {2}},              // Å
    {0x00F1, {31}},             // ñ
    {0x00C9, {'E'}},            // É: no capital accented letters but Ç Å Æ Ñ
    {0x00D6, {'O'}},            // Ö
    {0x0141, {'L'}},            // Ł
    {0x0142, {'l'}},            // ł
    {0x00F8, {'o'}},            // ø
    {0x00D8, {'O'}},            // Ø
    {0x00DF, {'s'}},            // ß
    {0x1E9E, {'S'}},            // ẞ
    {0x0111, {'d'}},            // đ
    {0x0110, {'D'}},            // Đ
    {0x00FE, {'t'}},            // þ
    {0x00DE, {'T'}},            // Þ
    {0x00F0, {'d'}},            // ð
    {0x0153, {'o'}},            // œ
    {0x0152, {'O'}},            // Œ
    {0x0131, {'i'}},            // ı
    {0x0151, {'o'}},            // ő
    {0x0159, {'r'}},            // ř
    {0x015F, {'s'}},            // ş
    {0x017D, {'Z'}},            // Ž
    {0x01CE, {'a'}},            // ǎ
    {0x1EC7, {'e'}},            // ệ
    {0x00A0, {' '}},            // no-break space
    {0x2018, {'\''}},           // ‘
    {0x2019, {'\''}},           // ’
    {0x201A, {'\''}},           // ‚
    {0x201C, {'"'}},            // “
    {0x201D, {'"'}},            // ”
    {0x201E, {'"'}},            // „
    {0x2013, {'-'}},            // –
    {0x2014, {'-'}},            // —
    {0x2026, {'.', '.', '.'}},  // …
    {0x00A9, {}},               // ©
    {0x00D7, {}},               // ×
    {0x0416, {}},               // Cyrillic Ж
    {0x4E2D, {}},               // 中
    {0x20AC, {}},               // €
    {0x1F600, {}},              // an emoji, outside the basic plane
    {0x0080, {}},               // a control character
};

TEST(Utf8, WhatEachCharacterBecomes) {
  for (const CharCase& c : kChars) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", c.cp);
    SCOPED_TRACE(code);
    // Between two plain letters, so that the characters around it are seen.
    const Read r = read_value(CharSet::Utf8, "x" + utf8(c.cp) + "y");
    const bool none = c.becomes.empty();
    EXPECT_EQ(r.chars, between_x_and_y(none ? Chars{'?'} : c.becomes));
    EXPECT_EQ(r.messages, none ? std::string(k506) + code + " \n" : "");
  }
}

TEST(Utf8, EveryAccentCodeLetterGivesItsCode) {
  for (const test_support::AccentLetter& l : test_support::kAccentLetters) {
    if (!test_support::is_letter(l)) continue;
    SCOPED_TRACE(l.letter);
    EXPECT_EQ(read_value(CharSet::Utf8, l.letter).chars, Chars{l.code});
    // Every letter is one of U+00C0 to U+00FF, which code page 1252 writes
    // as the byte of that value.
    const std::string utf8_letter = l.letter;
    ASSERT_EQ(utf8_letter.size(), 2u);
    const char byte = static_cast<char>((utf8_letter[0] & 0x1F) << 6 | (utf8_letter[1] & 0x3F));
    EXPECT_EQ(read_value(CharSet::Windows1252, std::string(1, byte)).chars, Chars{l.code});
  }
}

struct MalformedCase {
  const char* name;
  std::string bytes;  // between 'x' and 'y'
  Chars delivered;    // between 'x' and 'y'
  int messages;       // how many 507
};

const MalformedCase kMalformed[] = {
    {"BadLeadByte", "\xFF", {'?'}, 1},
    {"LeadBeyondTheRange", "\xF8\x88\x80\x80\x80", {'?'}, 1},
    {"StrayContinuation", "\x80", {'?'}, 1},
    {"RunOfStrayContinuations", "\xBF\xBF\xBF", {'?'}, 1},
    {"MissingContinuation", "\xC3z", {'?', 'z'}, 1},
    {"MissingSecondContinuation", "\xE2\x80z", {'?', 'z'}, 1},
    {"LeadAfterLead", "\xC3\xC3\xA9", {'?', 11}, 1},
    {"OverlongTwoBytes", "\xC0\xAF", {'?'}, 1},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {'?'}, 1},
    {"OverlongFourBytes", "\xF0\x80\x80\xAF", {'?'}, 1},
    {"Surrogate", "\xED\xA0\x80", {'?'}, 1},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", {'?'}, 1},
    {"TwoInARow", "\xFF\xC3z", {'?', '?', 'z'}, 2},
    {"ByteOrderMarkInsideGivesNothing", "\xEF\xBB\xBF", {}, 0},
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, GivesQuestionMarkAndGoesOnAtTheNextStart) {
  const MalformedCase& c = GetParam();
  const Read r = read_value(CharSet::Utf8, "x" + c.bytes + "y");
  EXPECT_EQ(r.chars, between_x_and_y(c.delivered));
  std::string messages;
  for (int i = 0; i < c.messages; ++i) messages += k507;
  EXPECT_EQ(r.messages, messages);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Malformed, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<MalformedCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(Utf8, SequenceCutByTheLineEndKeepsTheLineEnd) {
  std::string messages;
  EXPECT_EQ(lines_under(CharSet::Utf8, "1 NOTE x\xE2\x80\n1 NOTE \x80y\n0 TRLR\n", &messages),
            "1||NOTE|H|x?/CR\n1||NOTE|H|?y/CR\n0||TRLR|E\n");
  EXPECT_EQ(messages, std::string("1: Msg: 507: Malformed UTF-8 sequence \n") +
                          "2: Msg: 507: Malformed UTF-8 sequence \n");
}

TEST(Utf8, SequenceCutByTheEndOfTheInput) {
  // The file has no trailer: an empty next volume ends the input.
  DecoderFixture f;
  f.write("T.G00", "");
  f.add_key();
  f.open("1 NOTE x\xF0\x9F\x98");
  decoder::Decoder& d = f.d();
  d.chars.charset = CharSet::Utf8;
  ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
  EXPECT_EQ(value_chars(d), (Chars{'x', '?'}));
  EXPECT_EQ(f.out(), k507);
}

TEST(Windows1252, BytesFrom0x80) {
  struct Case {
    const char* bytes;
    Chars delivered;
    const char* code;  // of the 506, or null
  };
  const Case cases[] = {
      {"\xE9", {11}, nullptr},             // é
      {"\xC9", {'E'}, nullptr},            // É
      {"\xF8", {'o'}, nullptr},            // ø
      {"\xDF", {'s'}, nullptr},            // ß
      {"\x8A", {'S'}, nullptr},            // Š
      {"\x9C", {'o'}, nullptr},            // œ
      {"\x9F", {'Y'}, nullptr},            // Ÿ
      {"\x92", {'\''}, nullptr},           // ’
      {"\x93", {'"'}, nullptr},            // “
      {"\x96", {'-'}, nullptr},            // –
      {"\x85", {'.', '.', '.'}, nullptr},  // …
      {"\xA0", {' '}, nullptr},            // no-break space
      {"\x80", {'?'}, "U+20AC"},           // €
      {"\x81", {'?'}, "U+0081"},           // undefined in the code page
      {"\xA9", {'?'}, "U+00A9"},           // ©
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Read r = read_value(CharSet::Windows1252, std::string("x") + c.bytes + "y");
    EXPECT_EQ(r.chars, between_x_and_y(c.delivered));
    EXPECT_EQ(r.messages, c.code == nullptr ? "" : std::string(k506) + c.code + " \n");
  }
}

// The three dots of an ellipsis all come before the doubled '@' or the line
// end behind it.
TEST(Windows1252, EllipsisBeforeAnAtAndTheLineEnd) {
  std::string messages;
  EXPECT_EQ(lines_under(CharSet::Windows1252, "1 NOTE \x85@@\x85\n0 TRLR\n", &messages),
            "1||NOTE|H|...\\x7F.../CR\n0||TRLR|E\n");
  EXPECT_EQ(messages, "");
}

TEST(Utf8, OnlyPassThreeReports) {
  for (unsigned pass : {1u, 2u, 4u}) {
    SCOPED_TRACE(pass);
    DecoderFixture f;
    f.open("1 NOTE \xFF" + utf8(0x0416) + "\n0 TRLR\n");
    decoder::Decoder& d = f.d();
    d.pass = pass;
    d.chars.charset = CharSet::Utf8;
    ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
    EXPECT_EQ(value_chars(d), (Chars{'?', '?'}));
    EXPECT_EQ(f.out(), "");
  }
}

}  // namespace
}  // namespace decoder_test
