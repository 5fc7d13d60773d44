// UTF-8 and Windows 1252 input: what each character becomes in the
// database's character set, and every kind of malformed UTF-8.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "decoder/reader.h"
#include "decoder/unicode_letters.h"
#include "decoder_fixture_util.h"
#include "platform/utf8.h"
#include "tests/support/accent_letters.h"
#include "tests/support/ci_skip.h"
#include "tests/support/iconv_text.h"

namespace decoder_test {
namespace {

using decoder::CharSet;
using Chars = std::vector<uint16_t>;

using Read = ValueRead;
Read read_value(CharSet set, const std::string& value) { return read_note_value(set, value); }
std::string utf8(uint32_t cp) { return utf8_of(cp); }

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
const char* const k507 = "1: Msg: 507: Malformed UTF-8 sequence ";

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
    // Each table's first and last code point, and the ones just outside it.
    {0x00BF, {}},     // ¿, before the Latin-1 letters
    {0x00C0, {'A'}},  // À
    {0x00FF, {7}},    // ÿ
    {0x0100, {'A'}},  // Ā
    {0x024F, {'y'}},  // ɏ
    {0x0250, {}},     // ɐ, past the Latin letters
    {0x1DFF, {}},     // a combining mark, before the extended letters
    {0x1E00, {'A'}},  // Ḁ
    {0x1EFF, {'y'}},  // ỿ
    {0x1F00, {}},     // Greek ἀ, past them
    {0x2012, {}},     // figure dash, before the typography
    {0x2027, {}},     // hyphenation point, after it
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
  const char* named;  // what the line's one 507 names; null: no 507
};

const MalformedCase kMalformed[] = {
    {"BadLeadByte", "\xFF", {'?'}, "\\xFF"},
    {"LeadBeyondTheRange", "\xF8\x88\x80\x80\x80", {'?'}, "\\xF8\\x88\\x80\\x80..."},
    {"StrayContinuation", "\x80", {'?'}, "\\x80"},
    {"RunOfStrayContinuations", "\xBF\xBF\xBF", {'?'}, "\\xBF\\xBF\\xBF"},
    {"MissingContinuation", "\xC3z", {'?', 'z'}, "\\xC3"},
    {"MissingSecondContinuation", "\xE2\x80z", {'?', 'z'}, "\\xE2\\x80"},
    {"LeadAfterLead", "\xC3\xC3\xA9", {'?', 11}, "\\xC3"},
    {"OverlongTwoBytes", "\xC0\xAF", {'?'}, "\\xC0\\xAF"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {'?'}, "\\xE0\\x80\\xAF"},
    {"OverlongFourBytes", "\xF0\x80\x80\xAF", {'?'}, "\\xF0\\x80\\x80\\xAF"},
    {"Surrogate", "\xED\xA0\x80", {'?'}, "\\xED\\xA0\\x80"},
    {"LastSurrogate", "\xED\xBF\xBF", {'?'}, "\\xED\\xBF\\xBF"},
    {"OverlongLastOfOneByte", "\xC1\xBF", {'?'}, "\\xC1\\xBF"},
    {"OverlongLastOfTwoBytes", "\xE0\x9F\xBF", {'?'}, "\\xE0\\x9F\\xBF"},
    {"OverlongLastOfThreeBytes", "\xF0\x8F\xBF\xBF", {'?'}, "\\xF0\\x8F\\xBF\\xBF"},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", {'?'}, "\\xF4\\x90\\x80\\x80"},
    {"TwoInARowInOneMessage", "\xFF\xC3z", {'?', '?', 'z'}, "\\xFF \\xC3"},
    {"ByteOrderMarkInsideGivesNothing", "\xEF\xBB\xBF", {}, nullptr},
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, GivesQuestionMarkAndGoesOnAtTheNextStart) {
  const MalformedCase& c = GetParam();
  const Read r = read_value(CharSet::Utf8, "x" + c.bytes + "y");
  EXPECT_EQ(r.chars, between_x_and_y(c.delivered));
  EXPECT_EQ(r.messages, c.named == nullptr ? "" : std::string(k507) + c.named + " \n");
}

INSTANTIATE_TEST_SUITE_P(Utf8, Malformed, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<MalformedCase>& param) {
                           return std::string(param.param.name);
                         });

// The first and last value of each length, and those around the
// surrogates: characters (506 with their code, since none of them has an
// equivalent), where the cases above are malformed.
TEST(Utf8, EndsOfTheRangesAreCharacters) {
  const struct {
    const char* bytes;
    const char* code;
  } cases[] = {
      {"\xC2\x80", "U+0080"},          {"\xDF\xBF", "U+07FF"},           {"\xE0\xA0\x80", "U+0800"},
      {"\xED\x9F\xBF", "U+D7FF"},      {"\xEE\x80\x80", "U+E000"},       {"\xEF\xBF\xBE", "U+FFFE"},
      {"\xF0\x90\x80\x80", "U+10000"}, {"\xF4\x8F\xBF\xBF", "U+10FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const Read r = read_value(CharSet::Utf8, std::string("x") + c.bytes + "y");
    EXPECT_EQ(r.chars, between_x_and_y({'?'}));
    EXPECT_EQ(r.messages, std::string(k506) + c.code + " \n");
  }
}

// Each line gets one 506 naming every character it could not convert, in
// the order they came (repeats too), and one 507 naming every malformed
// sequence, both with the line's number; a line without such characters gets
// none, and the next line starts afresh.
TEST(Utf8, OneMessagePerLineNamesEveryCharacter) {
  std::string messages;
  EXPECT_EQ(lines_under(CharSet::Utf8,
                        "1 NOTE \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x98\n"  // Иван И
                        "1 NOTE ok\n"
                        "1 NOTE a\xFF\xC2\xA9\xC3\n"  // a, a bad byte, ©, a cut sequence
                        "0 TRLR\n",
                        &messages),
            "1||NOTE|H|???? ?"
            "/CR\n1||NOTE|H|ok/CR\n1||NOTE|H|a???"
            "/CR\n0||TRLR|E\n");
  EXPECT_EQ(messages,
            "1: Msg: 506: Character can't be converted U+0418 U+0432 U+0430 U+043D U+0418 \n"
            "3: Msg: 506: Character can't be converted U+00A9 \n"
            "3: Msg: 507: Malformed UTF-8 sequence \\xFF \\xC3 \n");
}

// A line of thousands of such characters: the first 64 are named, then how
// many more there were.
TEST(Utf8, ALongLineNamesTheFirstAndCountsTheRest) {
  std::string value;
  std::string named;
  for (int i = 0; i < 70; ++i) {
    value += "\xE4\xB8\xAD";  // 中
    if (i < 64) named += i == 0 ? "U+4E2D" : " U+4E2D";
  }
  const Read r = read_value(CharSet::Utf8, value);
  EXPECT_EQ(r.chars, Chars(70, '?'));
  EXPECT_EQ(r.messages, std::string(k506) + named + " (6 more) \n");
}

TEST(Utf8, SequenceCutByTheLineEndKeepsTheLineEnd) {
  std::string messages;
  EXPECT_EQ(lines_under(CharSet::Utf8, "1 NOTE x\xE2\x80\n1 NOTE \x80y\n0 TRLR\n", &messages),
            "1||NOTE|H|x?/CR\n1||NOTE|H|?y/CR\n0||TRLR|E\n");
  EXPECT_EQ(messages, std::string("1: Msg: 507: Malformed UTF-8 sequence \\xE2\\x80 \n") +
                          "2: Msg: 507: Malformed UTF-8 sequence \\x80 \n");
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
  EXPECT_EQ(f.out(), "");  // the line's messages come once it is done
  EXPECT_EQ(decoder::read_line(d), decoder::LineResult::EndOfInput);
  EXPECT_EQ(f.out(), std::string(k507) + "\\xF0\\x9F\\x98 \n");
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

// Sets LC_CTYPE to a UTF-8 locale for the test, whose transliteration the
// converter uses, and back at the end.
class Utf8Locale {
 public:
  Utf8Locale() : old_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  }
  ~Utf8Locale() { std::setlocale(LC_CTYPE, old_.c_str()); }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

// The letters of a text in the converter's ASCII transliteration.
std::string transliterated_letters(uint32_t cp) {
  std::string ascii;
  test_support::iconv_text("ASCII//TRANSLIT", "UTF-8", utf8(cp), &ascii);
  std::string letters;
  for (char c : ascii) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters.push_back(c);
  }
  return letters;
}

// The AccentCode whose letter is `cp`, or 0.
uint8_t accent_code_of(uint32_t cp) {
  for (const test_support::AccentLetter& l : test_support::kAccentLetters) {
    if (test_support::is_letter(l) && utf8(cp) == l.letter) return l.code;
  }
  return 0;
}

// Every Latin letter the tables cover, against the C library's
// transliteration: a letter it writes as one ASCII letter becomes that
// letter (or the database's own accented letter); one it writes as several
// (a ligature) becomes the first of them or nothing. The few letters where
// the programs chose otherwise are listed with what they become.
TEST(Utf8, EveryLatinLetterAgreesWithAnIndependentTransliteration) {
  Utf8Locale locale;
  if (!locale.ok() || transliterated_letters(0x00C9) != "E") {
    return test_support::skip_or_fail_under_ci("the C library cannot transliterate here");
  }
  const struct {
    uint32_t cp;
    uint16_t c;  // '?': no equivalent
  } chosen[] = {
      {0x00D7, '?'},  // ×, no letter
      {0x0138, 'k'},  // ĸ kra, transliterated q
      {0x0189, '?'},  // Ɖ African D
      {0x0190, '?'},  // Ɛ open E
      {0x0196, '?'},  // Ɩ iota
      {0x0237, '?'},  // ȷ dotless j
      {0x0244, '?'},  // Ʉ U bar
      {0x1E9C, '?'},  // ẜ long s with a stroke
      {0x1E9D, '?'},  // ẝ
      {0x1EFC, '?'},  // Ỽ middle Welsh V
      {0x1EFD, '?'},  // ỽ
  };
  // The Latin letters from À, and the Latin Extended Additional block.
  const struct { uint32_t first, end; } ranges[] = {{0x00C0, 0x0250}, {0x1E00, 0x1F00}};
  unsigned checked = 0;
  for (const auto& range : ranges) {
    for (uint32_t cp = range.first; cp < range.end; ++cp) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      SCOPED_TRACE(code);
      const decoder::DatabaseChar got = decoder::database_char(cp);
      const uint16_t c = got.times == 0 ? '?' : got.c;
      EXPECT_TRUE(got.times <= 1);
      bool listed = false;
      for (const auto& l : chosen) {
        if (l.cp == cp) {
          EXPECT_EQ(c, l.c);
          listed = true;
        }
      }
      if (listed) continue;
      const std::string letters = transliterated_letters(cp);
      if (letters.empty()) continue;  // the C library knows no letter for it
      ++checked;
      const uint8_t accent = accent_code_of(cp);
      if (accent != 0) {
        EXPECT_EQ(c, accent);
      } else if (letters.size() == 1) {
        EXPECT_EQ(c, static_cast<uint8_t>(letters[0])) << letters;
      } else {
        EXPECT_TRUE(c == '?' || c == static_cast<uint8_t>(letters[0])) << letters << " " << c;
      }
    }
  }
  EXPECT_GT(checked, 550u);
}

// Every byte of code page 1252 against the C library's own table of it: the
// code point it stands for (the undefined bytes, which the library refuses,
// stand for the control characters), and the same database character as
// that code point in UTF-8.
TEST(Windows1252, EveryByteAgreesWithTheLibrarysTable) {
  std::string probe;
  if (!test_support::iconv_text("UTF-8", "CP1252", "\xE9", &probe)) {
    return test_support::skip_or_fail_under_ci("the C library has no CP1252 converter here");
  }
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", b);
    SCOPED_TRACE(hex);
    const std::string byte(1, static_cast<char>(b));
    std::string wide;
    uint32_t cp = b;
    if (test_support::iconv_text("UTF-32LE", "CP1252", byte, &wide)) {
      ASSERT_EQ(wide.size(), 4u);
      cp = 0;
      for (int i = 3; i >= 0; --i) cp = cp << 8 | static_cast<uint8_t>(wide[i]);
    } else {
      EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D);
    }
    EXPECT_EQ(decoder::windows1252_char(static_cast<uint8_t>(b)), cp);
    const Read as_1252 = read_value(CharSet::Windows1252, "x" + byte + "y");
    const Read as_utf8 = read_value(CharSet::Utf8, "x" + utf8(cp) + "y");
    EXPECT_EQ(as_1252.chars, as_utf8.chars);
    EXPECT_EQ(as_1252.messages, as_utf8.messages);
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
