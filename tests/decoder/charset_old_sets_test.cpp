// Every byte of the three old sets from 0x80: the Unicode character it stands
// for (ANSEL transcribed here from its published table, code page 437 and the
// Macintosh set from the C library's converters) and what the reader makes
// of it, written out byte by byte. Apart from the bytes that the sets' own
// tables gave a database letter before, which give it still, each byte reads
// exactly as its character does in UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "decoder/charset.h"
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
using test_support::AccentLetter;
using test_support::kAccentLetters;
using Chars = std::vector<uint16_t>;

std::string utf8(uint32_t cp) { return utf8_of(cp); }

std::string hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

using Read = ValueRead;

// "x", the bytes, "y" as the value of one NOTE line read under `set`, and the
// messages; the line after it must read as usual.
Read read_between_x_and_y(CharSet set, const std::string& bytes) {
  return read_note_value(set, "x" + bytes + "y");
}

Read as_utf8(uint32_t cp) { return read_between_x_and_y(CharSet::Utf8, utf8(cp)); }

// The expected reading of one byte from its column of a "becomes" table: a
// letter or sign for itself, '#' for the database letter `code`, '?' for '?'
// with 506 naming the character, '_' for a blank, '.' for three dots.
Read expected(char becomes, uint16_t code, uint32_t cp) {
  Read r;
  r.chars = {'x'};
  switch (becomes) {
    case '#':
      r.chars.push_back(code);
      break;
    case '?':
      r.chars.push_back('?');
      r.messages = "1: Msg: 506: Character can't be converted " + hex("U+%04X", cp) + " \n";
      break;
    case '_':
      r.chars.push_back(' ');
      break;
    case '.':
      r.chars.insert(r.chars.end(), {'.', '.', '.'});
      break;
    default:
      r.chars.push_back(static_cast<uint8_t>(becomes));
  }
  r.chars.push_back('y');
  return r;
}

// The AccentCode of the letter a byte stands for in a set, 0 when none.
uint16_t letter_code(uint8_t AccentLetter::*field, uint8_t byte) {
  for (const AccentLetter& l : kAccentLetters) {
    if (test_support::is_letter(l) && l.*field == byte) return l.code;
  }
  return 0;
}
uint16_t ansel_letter_code(uint8_t byte) {
  for (const AccentLetter& l : kAccentLetters) {
    if (l.ansel[0] == byte && l.ansel[1] == 0) return l.code;
  }
  return 0;
}

// The character of one byte in a set the C library converts, 0 when it
// cannot.
uint32_t library_code_point(const char* set, uint8_t byte) {
  std::string wide;
  if (!test_support::iconv_text("UTF-32LE", set, std::string(1, static_cast<char>(byte)), &wide) ||
      wide.size() != 4) {
    return 0;
  }
  uint32_t cp = 0;
  for (int i = 3; i >= 0; --i) cp = cp << 8 | static_cast<uint8_t>(wide[static_cast<size_t>(i)]);
  return cp;
}

// ANSEL (ANSI/NISO Z39.47) from its published table, with the characters
// GEDCOM adds to it (the boxes, the midline e and o, the eszett at 0xCF) and
// the later eszett and euro sign at 0xC7 and 0xC8. 0x80 to 0x9F are the
// control characters of the same value but for the two joiners; every byte
// from 0xA0 not listed is undefined. The marks 0xE0-0xFE stand before their
// letter; "becomes" is empty for them (the marks test below).
struct AnselRow {
  uint8_t byte;
  uint32_t cp;
  const char* becomes;
  const char* name;
};
const AnselRow kAnselTable[] = {
    {0x8D, 0x200D, "?", "zero width joiner"},
    {0x8E, 0x200C, "?", "zero width non-joiner"},
    {0xA1, 0x0141, "L", "capital L with stroke"},
    {0xA2, 0x00D8, "O", "capital O with stroke"},
    {0xA3, 0x0110, "D", "capital D with stroke"},
    {0xA4, 0x00DE, "T", "capital thorn"},
    {0xA5, 0x00C6, "#", "capital AE"},
    {0xA6, 0x0152, "O", "capital OE"},
    {0xA7, 0x02B9, "?", "soft sign, prime"},
    {0xA8, 0x00B7, "?", "middle dot"},
    {0xA9, 0x266D, "?", "musical flat"},
    {0xAA, 0x00AE, "?", "registered sign"},
    {0xAB, 0x00B1, "?", "plus or minus"},
    {0xAC, 0x01A0, "O", "capital O with horn"},
    {0xAD, 0x01AF, "U", "capital U with horn"},
    {0xAE, 0x02BC, "?", "alif, modifier apostrophe"},
    {0xB0, 0x02BB, "?", "ayn, modifier turned comma"},
    {0xB1, 0x0142, "l", "small l with stroke"},
    {0xB2, 0x00F8, "o", "small o with stroke"},
    {0xB3, 0x0111, "d", "small d with stroke"},
    {0xB4, 0x00FE, "t", "small thorn"},
    {0xB5, 0x00E6, "#", "small ae"},
    {0xB6, 0x0153, "o", "small oe"},
    {0xB7, 0x02BA, "?", "hard sign, double prime"},
    {0xB8, 0x0131, "i", "small dotless i"},
    {0xB9, 0x00A3, "?", "pound sign"},
    {0xBA, 0x00F0, "d", "small eth"},
    {0xBC, 0x01A1, "o", "small o with horn"},
    {0xBD, 0x01B0, "u", "small u with horn"},
    {0xBE, 0x25A1, "?", "empty box"},
    {0xBF, 0x25A0, "?", "black box"},
    {0xC0, 0x00B0, "?", "degree sign"},
    {0xC1, 0x2113, "?", "script small l"},
    {0xC2, 0x2117, "?", "sound recording copyright"},
    {0xC3, 0x00A9, "?", "copyright sign"},
    {0xC4, 0x266F, "?", "musical sharp"},
    {0xC5, 0x00BF, "?", "inverted question mark"},
    {0xC6, 0x00A1, "?", "inverted exclamation mark"},
    {0xC7, 0x00DF, "s", "eszett"},
    {0xC8, 0x20AC, "?", "euro sign"},
    {0xCD, 0x0065, "e", "midline e"},
    {0xCE, 0x006F, "o", "midline o"},
    {0xCF, 0x00DF, "s", "eszett"},
    {0xE0, 0x0309, "", "hook above"},
    {0xE1, 0x0300, "", "grave"},
    {0xE2, 0x0301, "", "acute"},
    {0xE3, 0x0302, "", "circumflex"},
    {0xE4, 0x0303, "", "tilde"},
    {0xE5, 0x0304, "", "macron"},
    {0xE6, 0x0306, "", "breve"},
    {0xE7, 0x0307, "", "dot above"},
    {0xE8, 0x0308, "", "umlaut, diaeresis"},
    {0xE9, 0x030C, "", "caron, hacek"},
    {0xEA, 0x030A, "", "ring above"},
    {0xEB, 0xFE20, "", "ligature, first half"},
    {0xEC, 0xFE21, "", "ligature, second half"},
    {0xED, 0x0315, "", "comma above right"},
    {0xEE, 0x030B, "", "double acute"},
    {0xEF, 0x0310, "", "candrabindu"},
    {0xF0, 0x0327, "", "cedilla"},
    {0xF1, 0x0328, "", "ogonek, right hook"},
    {0xF2, 0x0323, "", "dot below"},
    {0xF3, 0x0324, "", "double dot below"},
    {0xF4, 0x0325, "", "ring below"},
    {0xF5, 0x0333, "", "double underscore"},
    {0xF6, 0x0332, "", "underscore"},
    {0xF7, 0x0326, "", "comma below, left hook"},
    {0xF8, 0x031C, "", "right cedilla"},
    {0xF9, 0x032E, "", "upadhmaniya, breve below"},
    {0xFA, 0xFE22, "", "double tilde, first half"},
    {0xFB, 0xFE23, "", "double tilde, second half"},
    {0xFC, 0x0338, "", "slash through the letter"},
    {0xFE, 0x0313, "", "high comma, centred"},
};

const AnselRow* ansel_row(unsigned byte) {
  for (const AnselRow& row : kAnselTable) {
    if (row.byte == byte) return &row;
  }
  return nullptr;
}

TEST(OldSets, EveryAnselByteIsItsPublishedCharacter) {
  unsigned defined = 0;
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(hex("0x%02X", b));
    const AnselRow* row = ansel_row(b);
    uint32_t cp = b < 0xA0 ? b : 0xFFFD;
    const char* becomes = "?";
    if (row != nullptr) {
      cp = row->cp;
      becomes = row->becomes;
      ++defined;
    }
    EXPECT_EQ(decoder::ansel_char(static_cast<uint8_t>(b)), cp) << (row ? row->name : "");
    if (b >= decoder::kFirstAnselMark && b <= decoder::kLastAnselMark) continue;
    ASSERT_EQ(std::string(becomes).size(), 1u);
    const Read got = read_between_x_and_y(CharSet::Ansel, std::string(1, static_cast<char>(b)));
    EXPECT_EQ(got, expected(becomes[0], ansel_letter_code(static_cast<uint8_t>(b)), cp));
    EXPECT_EQ(got, as_utf8(cp));
  }
  EXPECT_EQ(defined, 73u);
}

// A mark and a letter, and the letter they make in Unicode (0: none, the
// letter stays a letter with a mark).
struct MarkCase {
  uint8_t mark;
  char letter;
  uint32_t composed;
};
const MarkCase kMarks[] = {
    {0xE0, 'a', 0x1EA3}, {0xE1, 'e', 0x00E8}, {0xE2, 'n', 0x0144}, {0xE2, 'e', 0x00E9},
    {0xE3, 'c', 0x0109}, {0xE4, 'o', 0x00F5}, {0xE5, 'a', 0x0101}, {0xE6, 'g', 0x011F},
    {0xE7, 'z', 0x017C}, {0xE8, 'w', 0x1E85}, {0xE9, 'c', 0x010D}, {0xEA, 'u', 0x016F},
    {0xEB, 't', 0},      {0xEC, 's', 0},      {0xED, 'g', 0},      {0xEE, 'o', 0x0151},
    {0xEF, 'm', 0},      {0xF0, 's', 0x015F}, {0xF0, 'C', 0x00C7}, {0xF1, 'a', 0x0105},
    {0xF2, 'd', 0x1E0D}, {0xF3, 'u', 0x1E73}, {0xF4, 'a', 0x1E01}, {0xF5, 'a', 0},
    {0xF6, 'a', 0},      {0xF7, 't', 0x021B}, {0xF8, 'a', 0},      {0xF9, 'h', 0x1E2B},
    {0xFA, 'n', 0},      {0xFB, 'g', 0},      {0xFC, 'o', 0},      {0xFD, 'a', 0},
    {0xFE, 'a', 0},
};

// A mark before its letter gives what the letter with the mark gives in
// UTF-8; where Unicode has no such letter, the letter alone.
TEST(OldSets, AnselMarksGiveTheLetterTheyMake) {
  for (const MarkCase& c : kMarks) {
    SCOPED_TRACE(hex("0x%02X ", c.mark) + c.letter);
    const std::string bytes = {static_cast<char>(c.mark), c.letter};
    const Read got = read_between_x_and_y(CharSet::Ansel, bytes);
    if (c.composed != 0) {
      EXPECT_EQ(got, as_utf8(c.composed));
    } else {
      EXPECT_EQ(got, expected(c.letter, 0, 0));
    }
  }
  // Every mark before every letter: the database letter of the pair, or the
  // letter.
  for (unsigned mark = decoder::kFirstAnselMark; mark <= decoder::kLastAnselMark; ++mark) {
    for (char letter : std::string("ACEINOUYaceinouyHhXx")) {
      uint16_t code = 0;
      for (const AccentLetter& l : kAccentLetters) {
        if (l.ansel[0] == mark && l.ansel[1] == static_cast<uint8_t>(letter)) code = l.code;
      }
      const std::string bytes = {static_cast<char>(mark), letter};
      EXPECT_EQ(read_between_x_and_y(CharSet::Ansel, bytes),
                code != 0 ? expected('#', code, 0) : expected(letter, 0, 0))
          << hex("0x%02X ", mark) << letter;
    }
  }
}

// What each byte from 0x80 becomes, sixteen to a row (see expected()).
struct SetCase {
  const char* name;
  CharSet set;
  const char* library_name;
  uint8_t AccentLetter::*letter_byte;
  uint16_t (*old_table)(uint8_t);
  const char* becomes[8];
};
const SetCase kSets[] = {
    {"code page 437",
     CharSet::Ibmpc,
     "CP437",
     &AccentLetter::cp437,
     decoder::ibmpc_input,
     {
         "##############A#",  // 0x80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
         "E########OUcLYpf",  // 0x90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
         "######??????????",  // 0xA0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
         "????????????????",  // 0xB0 shades and box drawing
         "????????????????",  // 0xC0 box drawing
         "????????????????",  // 0xD0 box drawing and blocks
         "?s??????????????",  // 0xE0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
         "???????????????_",  // 0xF0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■, no-break space
     }},
    {"Macintosh",
     CharSet::Macintosh,
     "MACINTOSH",
     &AccentLetter::mac,
     decoder::macintosh_input,
     {
         "A##E#OU####a####",  // 0x80 Ä Å Ç É Ñ Ö Ü á à â ä ã å ç é è
         "###########o####",  // 0x90 ê ë í ì î ï ñ ó ò ô ö õ ú ù û ü
         "???????s??????#O",  // 0xA0 † ° ¢ £ § • ¶ ß ® © ™ ´ ¨ ≠ Æ Ø
         "??????????????#o",  // 0xB0 ∞ ± ≤ ≥ ¥ µ ∂ ∑ ∏ π ∫ ª º Ω æ ø
         "????f????._AAOOo",  // 0xC0 ¿ ¡ ¬ √ ƒ ≈ ∆ « » …, no-break space, À Ã Õ Œ œ
         "--\"\"''??#Y??????",  // 0xD0 – — “ ” ‘ ’ ÷ ◊ ÿ Ÿ ⁄ € ‹ › ﬁ ﬂ
         "??"
         "'\"?AEAEEIIIIOO",   // 0xE0 ‡ · ‚ „ ‰ Â Ê Á Ë È Í Î Ï Ì Ó Ô
         "?OUUUi??????????",  // 0xF0 Apple logo, Ò Ú Û Ù ı ˆ ˜ ¯ ˘ ˙ ˚ ¸ ˝ ˛ ˇ
     }},
};

// Where the C library's Macintosh table differs from Apple's, which the
// reader follows: the increment sign (the library gives Greek capital delta)
// and the Apple logo (the library puts it elsewhere in the private use area).
uint32_t apple_code_point(uint8_t byte, uint32_t library) {
  if (byte == 0xC6) return 0x2206;
  if (byte == 0xF0) return 0xF8FF;
  return library;
}

TEST(OldSets, EveryCodePage437AndMacintoshByteAgreesWithTheLibrarysTable) {
  for (const SetCase& set : kSets) {
    SCOPED_TRACE(set.name);
    if (library_code_point(set.library_name, 0x80) == 0) {
      test_support::skip_or_fail_under_ci(std::string("the C library cannot convert ") + set.name +
                                          " here");
      continue;
    }
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      SCOPED_TRACE(hex("0x%02X", b));
      const uint8_t byte = static_cast<uint8_t>(b);
      uint32_t cp = library_code_point(set.library_name, byte);
      ASSERT_NE(cp, 0u);
      if (set.set == CharSet::Macintosh) {
        cp = apple_code_point(byte, cp);
        EXPECT_EQ(decoder::macintosh_char(byte), cp);
      }
      const char becomes = set.becomes[(b - 0x80) / 16][b % 16];
      const Read got = read_between_x_and_y(set.set, std::string(1, static_cast<char>(b)));
      EXPECT_EQ(got, expected(becomes, letter_code(set.letter_byte, byte), cp));
      const uint16_t before = set.old_table(byte);
      if (before != decoder::kNoChar) {
        // The old table's letter, as before.
        EXPECT_EQ(got.chars, (Chars{'x', before, 'y'}));
        EXPECT_EQ(got.messages, "");
      } else {
        EXPECT_EQ(got, as_utf8(cp));
      }
    }
  }
}

// Only pass 3 reports a character it cannot convert: passes 1 and 2 and the
// text-file pass read the same lines again.
TEST(OldSets, OnlyPassThreeReports) {
  for (unsigned pass : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(pass);
    DecoderFixture f;
    f.open("1 NOTE \xB9\n0 TRLR\n");
    decoder::Decoder& d = f.d();
    d.pass = pass;
    ASSERT_EQ(decoder::read_line(d), decoder::LineResult::HasValue);
    EXPECT_EQ(value_chars(d), Chars{'?'});
    // The line's 506 comes as the next line is read.
    ASSERT_EQ(decoder::read_line(d), decoder::LineResult::EndOfInput);
    EXPECT_EQ(f.out(), pass == 3 ? "1: Msg: 506: Character can't be converted U+00A3 \n" : "");
  }
}

}  // namespace
}  // namespace decoder_test
