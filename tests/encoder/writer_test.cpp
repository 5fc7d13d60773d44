// The GEDCOM writer: line formats, character sets, '@', identifiers.
#include "encoder/writer.h"

#include <gtest/gtest.h>

#include <string>

#include "encoder_util.h"
#include "platform/console.h"
#include "recstore/texts.h"
#include "tests/support/accent_letters.h"
#include "tests/support/iconv_text.h"
#include "tests/support/run_stops.h"

namespace {

using encoder::GedcomWriter;
using encoder_test::read_file;

// A writer on a scratch file; `text()` is what the file holds so far.
class WriterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_interrupt_requested(false);
    ASSERT_TRUE(writer_.open(name()));
  }
  std::string name() const { return dir_.at("OUT.GED"); }
  std::string text() const { return read_file(name()); }
  // One line with the given options, as the file then holds it.
  std::string line(uint16_t format, uint16_t charset, unsigned level, const char* xref,
                   const char* tag, const char* value) {
    writer_.set_options(format, charset);
    EXPECT_TRUE(writer_.open(name()));
    writer_.write_line(level, xref, tag, value);
    return text();
  }

  encoder_test::TempDir dir_;
  GedcomWriter writer_;
};

struct LineCase {
  uint16_t format;
  unsigned level;
  const char* xref;
  const char* tag;
  const char* value;
  const char* expected;
};

constexpr LineCase kLineCases[] = {
    {0, 0, nullptr, "TRLR", nullptr, "0 TRLR \r\n"},
    {0, 0, "@R12@", "INDI", nullptr, "0 @R12@ INDI \r\n"},
    {0, 1, nullptr, "NAME", "John/Smith/", "1 NAME John/Smith/\r\n"},
    {0, 1, nullptr, "NOTE", "", "1 NOTE \r\n"},
    {1, 0, "@R12@", "INDI", nullptr, "0@R12@INDI \r\n"},
    {1, 1, nullptr, "NAME", "John/Smith/", "1NAME John/Smith/\r\n"},
    {1, 0, nullptr, "TRLR", nullptr, "0TRLR \r\n"},
    {2, 0, "@F0@", "FAM", nullptr, "0 @F0@ FAM \r\n"},
    {2, 2, nullptr, "DATE", "12 MAR 1850", "    2 DATE 12 MAR 1850\r\n"},
    {2, 3, nullptr, "DATE", "1880", "      3 DATE 1880\r\n"},
    // A stored '@' (0x7F) is doubled; identifiers are never escaped.
    {0, 1, "@S2@", "SOUR", "a\177b", "1 @S2@ SOUR a@@b\r\n"},
    {0, 1, nullptr, "NOTE", "x@y", "1 NOTE x@y\r\n"},
    // Line ends inside a value would split the line: they are left out.
    {0, 1, nullptr, "COMM", "one\rtwo\nthree", "1 COMM onetwothree\r\n"},
};

TEST_F(WriterFixture, LineFormats) {
  for (const LineCase& c : kLineCases) {
    EXPECT_EQ(line(c.format, 0, c.level, c.xref, c.tag, c.value), c.expected)
        << "format " << c.format << " tag " << c.tag;
  }
}

TEST_F(WriterFixture, LinesFollowEachOther) {
  writer_.write_line(0, "@R1@", "INDI", nullptr);
  writer_.write_line(1, nullptr, "NAME", "A/B/");
  writer_.write_line(0, nullptr, "TRLR", nullptr);
  EXPECT_EQ(text(), "0 @R1@ INDI \r\n1 NAME A/B/\r\n0 TRLR \r\n");
}

// Code page 437 0x80-0xFF in ANSEL and in the Macintosh set: every code,
// transcribed from the conversion table ("" = dropped).
const char* const kAnselBytes[128] = {
    "\xF0\x43", "\xE8\x75", "\xE2\x65", "\xE3\x61", "\xE8\x61", "\xE1\x61", "\xEA\x61", "\xF0\x63",
    "\xE3\x65", "\xE8\x65", "\xE1\x65", "\xE8\x69", "\xE3\x69", "\xE1\x69", "\xE8\x41", "\xEA\x41",
    "\xE2\x45", "\xB5",     "\xA5",     "\xE3\x6F", "\xE8\x6F", "\xE1\x6F", "\xE3\x75", "\xE1\x75",
    "\xE8\x79", "\xE8\x4F", "\xE8\x55", "c",        "\xB9",     "y",        "p",        "f",
    "\xE2\x61", "\xE2\x69", "\xE2\x6F", "\xE2\x75", "\xE4\x6E", "\xE4\x4E", "\xF6\x61", "\xF6\x6F",
    "\xC5",     "+",        "+",        "/",        "/",        "\xC6",
};
const char* const kMacBytes[41] = {
    "\x82", "\x9F", "\x8E", "\x89", "\x8A", "\x88", "\x8C", "\x8D", "\x90", "\x91", "\x8F",
    "\x95", "\x94", "\x93", "\x80", "\x81", "\x83", "\xBE", "\xAE", "\x99", "\x9A", "\x98",
    "\x9E", "\x9D", "\xD8", "\x85", "\x86", "\xA2", "\xA3", "\xB4", "\xAD", "\xC4", "\x87",
    "\x92", "\x97", "\x9C", "\x96", "\x84", "\xBB", "\xBC", "\xC0",
};

TEST_F(WriterFixture, EveryHighCharacterInEachCharset) {
  for (unsigned c = 0x80; c <= 0xFF; ++c) {
    const char value[] = {'<', static_cast<char>(c), '>', '\0'};
    std::string ansel = c < 0xAE ? kAnselBytes[c - 0x80] : "";
    std::string mac = c < 0xA9 ? kMacBytes[c - 0x80] : "";
    EXPECT_EQ(line(0, 0, 1, nullptr, "NOTE", value), "1 NOTE <" + ansel + ">\r\n") << c;
    EXPECT_EQ(line(0, 2, 1, nullptr, "NOTE", value), "1 NOTE <" + mac + ">\r\n") << c;
    EXPECT_EQ(line(0, 1, 1, nullptr, "NOTE", value),
              "1 NOTE <" + std::string(1, static_cast<char>(c)) + ">\r\n")
        << c;
  }
}

// Every accented letter of the database on its way out: the cleaner turns
// its AccentCode into the code page 437 byte, and the writer writes that as
// the letter's ANSEL bytes, its Macintosh byte, or unchanged for the IBM PC.
TEST_F(WriterFixture, EveryAccentLetterInEachCharset) {
  for (const test_support::AccentLetter& l : test_support::kAccentLetters) {
    SCOPED_TRACE(l.code);
    char text[2] = {static_cast<char>(l.code | 0x80), '\0'};  // a chunk text of one character
    recstore::clean_text(text, recstore::kCleanCp437, 1);
    if (!test_support::is_letter(l)) {
      EXPECT_EQ(text[0], ' ');
      continue;
    }
    EXPECT_EQ(static_cast<uint8_t>(text[0]), l.cp437) << l.letter;
    EXPECT_EQ(line(0, 0, 1, nullptr, "NAME", text),
              "1 NAME " + test_support::ansel_bytes(l) + "\r\n")
        << l.letter;
    EXPECT_EQ(line(0, 2, 1, nullptr, "NAME", text),
              "1 NAME " + std::string(1, static_cast<char>(l.mac)) + "\r\n")
        << l.letter;
    EXPECT_EQ(line(0, 1, 1, nullptr, "NAME", text),
              "1 NAME " + std::string(1, static_cast<char>(l.cp437)) + "\r\n")
        << l.letter;
  }
}

TEST_F(WriterFixture, EveryHighCharacterInUtf8) {
  for (unsigned c = 0x80; c <= 0xFF; ++c) {
    const std::string byte(1, static_cast<char>(c));
    const char value[] = {'<', static_cast<char>(c), '>', '\0'};
    EXPECT_EQ(line(0, 3, 1, nullptr, "NOTE", value),
              "1 NOTE <" + test_support::cp437_in_utf8(byte) + ">\r\n")
        << c;
  }
  // The doubled '@' and the line ends are those of every charset.
  EXPECT_EQ(line(0, 3, 1, nullptr, "NAME", "a\x7F\rb\n"), "1 NAME a@@b\r\n");
}

TEST_F(WriterFixture, LineSizeIsWhatTheLineTakes) {
  const char* const values[] = {nullptr, "", "plain", "\x82\xB0\x7F", "\r\n"};
  for (uint16_t charset = 0; charset <= 3; ++charset) {
    for (uint16_t format = 0; format <= 2; ++format) {
      for (const char* value : values) {
        for (const char* xref : {static_cast<const char*>(nullptr), "@R1@"}) {
          const std::string written = line(format, charset, 2, xref, "CONT", value);
          EXPECT_EQ(writer_.line_size(2, xref, "CONT", value), written.size())
              << charset << " " << format << " " << written;
        }
      }
    }
  }
}

TEST_F(WriterFixture, AsciiPassesEveryCharset) {
  std::string ascii;
  for (char c = ' '; c < 0x7F; ++c) ascii += c;
  for (uint16_t charset = 0; charset <= 3; ++charset) {
    EXPECT_EQ(line(0, charset, 1, nullptr, "NOTE", ascii.c_str()), "1 NOTE " + ascii + "\r\n");
  }
}

TEST_F(WriterFixture, ExamplesOfTheCharsets) {
  // é, ¢, ß in ANSEL: two bytes, a letter, nothing; with /CI as they are;
  // with /CM é is 0x8E and ¡ is dropped.
  EXPECT_EQ(line(0, 0, 1, nullptr, "NAME", "\x82\x9B\xE1"), "1 NAME \342ec\r\n");
  EXPECT_EQ(line(0, 1, 1, nullptr, "NAME", "\x82\x9B\xE1"), "1 NAME \x82\x9B\xE1\r\n");
  EXPECT_EQ(line(0, 2, 1, nullptr, "NAME", "\x82\xAD"), "1 NAME \x8E\r\n");
  // The doubled '@' is the same in every charset.
  EXPECT_EQ(line(0, 2, 1, nullptr, "NAME", "\x7F"), "1 NAME @@\r\n");
}

TEST_F(WriterFixture, LongLinesAreWrittenWhole) {
  // Far beyond any line the records build: the line buffer grows.
  std::string value(3000, '\x82');
  std::string expected = "1 TEXT ";
  for (int i = 0; i < 3000; ++i) expected += "\xE2\x65";
  EXPECT_EQ(line(0, 0, 1, nullptr, "TEXT", value.c_str()), expected + "\r\n");
}

TEST_F(WriterFixture, InterruptStopsBeforeTheNextLine) {
  writer_.write_line(0, nullptr, "HEAD", nullptr);
  platform::set_interrupt_requested(true);
  EXPECT_EQ(test_support::how_it_stops([&] { writer_.write_line(1, nullptr, "SOUR", "X"); }),
            "interrupted 2");
  platform::set_interrupt_requested(false);
  EXPECT_EQ(text(), "0 HEAD \r\n");
}

TEST(EscapeAt, ReplacesEveryAtInPlace) {
  char text[] = "@a@@b@";
  EXPECT_EQ(encoder::escape_at(text), text);
  EXPECT_STREQ(text, "\177a\177\177b\177");
  std::string s = "no at";
  EXPECT_EQ(encoder::escape_at(s), "no at");
  std::string t = "x@y";
  EXPECT_EQ(encoder::escape_at(t), "x\x7Fy");
}

TEST(XrefId, LetterAndNumberBetweenAts) {
  EXPECT_EQ(encoder::xref_id('R', 7), "@R7@");
  EXPECT_EQ(encoder::xref_id('F', 0), "@F0@");
  EXPECT_EQ(encoder::xref_id('S', 2), "@S2@");
  EXPECT_EQ(encoder::xref_id('R', 65535), "@R65535@");
  // Footnote 65535 is S65536: the number is not cut to 16 bits.
  EXPECT_EQ(encoder::xref_id('S', 65536), "@S65536@");
}

}  // namespace
