// External text files read back as NOTE, SOUR and TEXT lines.
#include "encoder/records/textfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "header_fixture_util.h"
#include "platform/memory.h"

namespace {

using header_test::RecordsTest;

// Must stay above kTextCases, which is built from it at startup in order of definition.
const std::string x80(80, 'x');

class TextFileTest : public RecordsTest {
 protected:
  // Subject 1 is numbered 12: its files are FAR00012.TXT and .SRC.
  TextFileTest() : s_(add_subject(12)) {}
  std::string note(const std::string& content, bool raw) {
    write("FAR00012.TXT", content);
    enc().options.raw_text = raw;
    EXPECT_TRUE(enc().writer.open(enc().output_name));
    encoder::records::write_text_file(enc(), 1, s_, "NOTE", "TXT");
    return output();
  }
  uint16_t s_;
};

// One file content and the lines expected from it in both modes. Without /R an empty line is
// dropped and the next text starts a new NOTE, while lines beginning with a dot are left out. With
// /R dot lines stay and each empty line becomes a NOTE of its own, which the following text
// continues as CONT.
struct TextCase {
  const char* what;
  std::string content;
  std::string plain;  // without /R
  std::string raw;    // with /R
};

// Some literals are split because a hex escape takes in every hex digit after it: "\x1AB" would
// not be Ctrl-Z and a B. The "bytes" case holds a NUL and so needs an explicit length; 10 counts
// up to the '!', so that line ends with the file.
const TextCase kTextCases[] = {
    {"paragraphs", "A\n\nB\n", "1 NOTE A\r\n1 NOTE B\r\n", "1 NOTE A\r\n1 NOTE \r\n2 CONT B\r\n"},
    {"one paragraph", "A\nB\nC\n", "1 NOTE A\r\n2 CONT B\r\n2 CONT C\r\n",
     "1 NOTE A\r\n2 CONT B\r\n2 CONT C\r\n"},
    {"100 characters", x80 + std::string(20, 'y') + "\n",
     "1 NOTE " + x80 + "\r\n2 CONT " + std::string(20, 'y') + "\r\n",
     "1 NOTE " + x80 + "\r\n2 CONT " + std::string(20, 'y') + "\r\n"},
    // The line feed after exactly 80 characters closes that line.
    {"exactly 80", x80 + "\nB\n", "1 NOTE " + x80 + "\r\n2 CONT B\r\n",
     "1 NOTE " + x80 + "\r\n2 CONT B\r\n"},
    {"80 then an empty line", x80 + "\n\nB\n", "1 NOTE " + x80 + "\r\n1 NOTE B\r\n",
     "1 NOTE " + x80 + "\r\n1 NOTE \r\n2 CONT B\r\n"},
    {"80 kept around a tab", std::string(40, 'x') + "\t" + std::string(40, 'x') + "\nB\n",
     "1 NOTE " + x80 + "\r\n2 CONT B\r\n", "1 NOTE " + x80 + "\r\n2 CONT B\r\n"},
    {"200 characters", std::string(200, 'z'),
     "1 NOTE " + std::string(80, 'z') + "\r\n2 CONT " + std::string(80, 'z') + "\r\n2 CONT " +
         std::string(40, 'z') + "\r\n",
     "1 NOTE " + std::string(80, 'z') + "\r\n2 CONT " + std::string(80, 'z') + "\r\n2 CONT " +
         std::string(40, 'z') + "\r\n"},
    {"dot lines", ".dot\nA\n.x\nB\n", "1 NOTE A\r\n2 CONT B\r\n",
     "1 NOTE .dot\r\n2 CONT A\r\n2 CONT .x\r\n2 CONT B\r\n"},
    {"tab alone is empty", "A\n\t\nB\n", "1 NOTE A\r\n1 NOTE B\r\n",
     "1 NOTE A\r\n1 NOTE \r\n2 CONT B\r\n"},
    {"empty file", "", "", "1 NOTE \r\n"},
    {"leading empty lines", "\n\nA\n", "1 NOTE A\r\n", "1 NOTE \r\n1 NOTE \r\n2 CONT A\r\n"},
    {"ends with empty line", "A\n\n", "1 NOTE A\r\n", "1 NOTE A\r\n1 NOTE \r\n"},
    {"no last line feed", "A\nB", "1 NOTE A\r\n2 CONT B\r\n", "1 NOTE A\r\n2 CONT B\r\n"},
    {"CR LF lines", "A\r\nB\r\n\r\nC\r\n", "1 NOTE A\r\n2 CONT B\r\n1 NOTE C\r\n",
     "1 NOTE A\r\n2 CONT B\r\n1 NOTE \r\n2 CONT C\r\n"},
    {"Ctrl-Z ends the file",
     "A\x1A"
     "B\n",
     "1 NOTE A\r\n", "1 NOTE A\r\n"},
    // Control bytes go, code page 437 becomes ANSEL, '@' is doubled.
    {"bytes",
     std::string("a\tb\x01"
                 "c\x82@d\x00!\n",
                 10),
     "1 NOTE abc\xE2"
     "e@@d!\r\n",
     "1 NOTE abc\xE2"
     "e@@d!\r\n"},
};

TEST_F(TextFileTest, LinesAndParagraphs) {
  for (const TextCase& c : kTextCases) {
    EXPECT_EQ(note(c.content, false), c.plain) << c.what;
    EXPECT_EQ(note(c.content, true), c.raw) << c.what << " /R";
  }
}

TEST_F(TextFileTest, VeryLongLine) {
  std::string expected = "1 NOTE " + x80 + "\r\n";
  // 100004 characters are 1250 full lines of 80 and 4 left over: the NOTE above, 1249 CONT lines
  // here and the short one below. The text also outgrows the reader's 64 KB buffer, so a refill
  // falls inside the line.
  for (int i = 1; i < 1250; ++i) expected += "2 CONT " + x80 + "\r\n";
  expected += "2 CONT xxxx\r\n";
  EXPECT_EQ(note(std::string(100004, 'x'), false), expected);
}

// The UTF-8 output continues a long line on CONC lines: pieces of the same
// line, of up to 80 characters (not bytes), cut so that no piece ends and
// none begins with a blank where the line allows it. The pieces of a line
// share its fate: a dot line is dropped whole, and a piece beginning with
// '.' is no dot line.
struct ConcCase {
  const char* what;
  std::string content;
  std::string plain;  // without /R
  std::string raw;    // with /R; "" = as plain
};

std::string repeat(const std::string& text, int times) {
  std::string t;
  for (int i = 0; i < times; ++i) t += text;
  return t;
}

const std::string a78(78, 'a'), a79(79, 'a'), b19(19, 'b'), b20(20, 'b'), x20(20, 'x');

const ConcCase kConcCases[] = {
    {"100 characters", x80 + b20, "1 NOTE " + x80 + "\r\n2 CONC " + b20 + "\r\n", ""},
    {"200 characters", repeat("z", 200),
     "1 NOTE " + repeat("z", 80) + "\r\n2 CONC " + repeat("z", 80) + "\r\n2 CONC " +
         repeat("z", 40) + "\r\n",
     ""},
    {"exactly 160, then a line", repeat("z", 160) + "\nB\n",
     "1 NOTE " + repeat("z", 80) + "\r\n2 CONC " + repeat("z", 80) + "\r\n2 CONT B\r\n", ""},
    {"exactly 80 is one line", x80 + "\nB\n", "1 NOTE " + x80 + "\r\n2 CONT B\r\n", ""},
    {"a later line of the paragraph", "A\n" + x80 + "yy\n",
     "1 NOTE A\r\n2 CONT " + x80 + "\r\n2 CONC yy\r\n", ""},
    // The blank would end the piece at 80, and begin the rest at 81.
    {"blank at 80", a79 + " " + b20, "1 NOTE " + a78 + "\r\n2 CONC a " + b20 + "\r\n", ""},
    {"blank at 81", a79 + "a " + b19, "1 NOTE " + a79 + "\r\n2 CONC a " + b19 + "\r\n", ""},
    {"nothing but blanks between letters", repeat("a ", 50),
     "1 NOTE " + repeat("a ", 40) + "\r\n2 CONC " + repeat("a ", 10) + "\r\n", ""},
    {"dot line dropped whole", ".dot" + repeat("x", 96) + "\nB\n", "1 NOTE B\r\n",
     "1 NOTE .dot" + repeat("x", 76) + "\r\n2 CONC " + x20 + "\r\n2 CONT B\r\n"},
    {"piece beginning with a dot", x80 + ".y\n", "1 NOTE " + x80 + "\r\n2 CONC .y\r\n", ""},
    // Characters, not bytes: 80 letters of two bytes each, and '@' doubled.
    {"e acute", repeat("\x82", 100),
     "1 NOTE " + repeat("\xC3\xA9", 80) + "\r\n2 CONC " + repeat("\xC3\xA9", 20) + "\r\n", ""},
    {"at signs", repeat("@", 90),
     "1 NOTE " + repeat("@", 160) + "\r\n2 CONC " + repeat("@", 20) + "\r\n", ""},
};

TEST_F(TextFileTest, UtfLongLinesGoOnInConcPieces) {
  enc().options.output_charset = 3;
  enc().writer.set_options(0, 3);
  for (const ConcCase& c : kConcCases) {
    EXPECT_EQ(note(c.content, false), c.plain) << c.what;
    EXPECT_EQ(note(c.content, true), c.raw.empty() ? c.plain : c.raw) << c.what << " /R";
  }
  // A line of any length.
  std::string expected = "1 NOTE " + x80 + "\r\n";
  for (int i = 1; i < 1250; ++i) expected += "2 CONC " + x80 + "\r\n";
  expected += "2 CONC xxxx\r\n";
  EXPECT_EQ(note(std::string(100004, 'x'), false), expected);
}

// In UTF-8 (GEDCOM 5.5.1) a text file is one NOTE: its paragraphs are
// parted by an empty CONT line; with /R every further line is a CONT line,
// empty ones and dot lines included. A line without a value has no blank.
const TextCase kOneNoteCases[] = {
    {"paragraphs", "A\n\nB\n", "1 NOTE A\r\n2 CONT\r\n2 CONT B\r\n",
     "1 NOTE A\r\n2 CONT\r\n2 CONT B\r\n"},
    {"one paragraph", "A\nB\nC\n", "1 NOTE A\r\n2 CONT B\r\n2 CONT C\r\n",
     "1 NOTE A\r\n2 CONT B\r\n2 CONT C\r\n"},
    {"three paragraphs, two empty lines between", "A\n\n\nB\n\nC",
     "1 NOTE A\r\n2 CONT\r\n2 CONT B\r\n2 CONT\r\n2 CONT C\r\n",
     "1 NOTE A\r\n2 CONT\r\n2 CONT\r\n2 CONT B\r\n2 CONT\r\n2 CONT C\r\n"},
    {"dot lines", ".dot\nA\n.x\nB\n", "1 NOTE A\r\n2 CONT B\r\n",
     "1 NOTE .dot\r\n2 CONT A\r\n2 CONT .x\r\n2 CONT B\r\n"},
    {"a dot line opens a paragraph", "A\n\n.x\nB\n", "1 NOTE A\r\n2 CONT\r\n2 CONT B\r\n",
     "1 NOTE A\r\n2 CONT\r\n2 CONT .x\r\n2 CONT B\r\n"},
    {"tab alone is empty", "A\n\t\nB\n", "1 NOTE A\r\n2 CONT\r\n2 CONT B\r\n",
     "1 NOTE A\r\n2 CONT\r\n2 CONT B\r\n"},
    {"empty file", "", "", "1 NOTE\r\n"},
    {"leading empty lines", "\n\nA\n", "1 NOTE A\r\n", "1 NOTE\r\n2 CONT\r\n2 CONT A\r\n"},
    {"ends with empty line", "A\n\n", "1 NOTE A\r\n", "1 NOTE A\r\n2 CONT\r\n"},
    {"CR LF lines", "A\r\nB\r\n\r\nC\r\n", "1 NOTE A\r\n2 CONT B\r\n2 CONT\r\n2 CONT C\r\n",
     "1 NOTE A\r\n2 CONT B\r\n2 CONT\r\n2 CONT C\r\n"},
};

TEST_F(TextFileTest, UtfTextIsOneNoteWithItsParagraphsPartedByEmptyCont) {
  enc().options.output_charset = 3;
  enc().writer.set_options(0, 3);
  for (const TextCase& c : kOneNoteCases) {
    EXPECT_EQ(note(c.content, false), c.plain) << c.what;
    EXPECT_EQ(note(c.content, true), c.raw) << c.what << " /R";
  }
}

TEST_F(TextFileTest, MissingOrNotAFileWritesNothing) {
  encoder::records::write_text_file(enc(), 1, s_, "NOTE", "TXT");
  // A directory now bears the file's name. The call is made with /R because an empty file would
  // then still give a bare NOTE line, so empty output shows that the directory is not read as one.
  ASSERT_EQ(std::system(("mkdir " + at("FAR00012.TXT")).c_str()), 0);
  enc().options.raw_text = true;
  encoder::records::write_text_file(enc(), 1, s_, "NOTE", "TXT");
  EXPECT_EQ(output(), "");
}

TEST_F(TextFileTest, NamedByTheSubjectsNumberInAnyCase) {
  write("far00012.src", "found\n");
  // A decoy: s_ is record 1, so a lookup by record number would find this file.
  write("FAR00001.SRC", "record number, not the Subject number\n");
  encoder::records::write_text_file(enc(), 2, s_, "TEXT", "SRC");
  EXPECT_EQ(output(), "2 TEXT found\r\n");
}

TEST_F(TextFileTest, IndividualAndTitleTexts) {
  write("FAR00012.SRC", "s1\ns2\n");
  write("FAR00012.TXT", "n1\n");
  // The individual gets .SRC as SOUR and then .TXT as NOTE; the title reads the same .SRC as TEXT
  // and leaves .TXT alone.
  encoder::records::write_individual_texts(enc(), s_);
  encoder::records::write_title_text(enc(), s_);
  EXPECT_EQ(output(), "1 SOUR s1\r\n2 CONT s2\r\n1 NOTE n1\r\n1 TEXT s1\r\n2 CONT s2\r\n");
}

TEST_F(TextFileTest, NoMemoryForTheLineBuffer) {
  write("FAR00012.TXT", "A\n");
  // Armed after the file is written and disarmed before output() runs, so the fault is confined to
  // write_text_file. The empty output then shows that the buffer is obtained before any line is
  // written.
  platform::inject_alloc_fault(1);
  const std::string text =
      fatal_text([this] { encoder::records::write_text_file(enc(), 1, s_, "NOTE", "TXT"); });
  platform::inject_alloc_fault(0);
  EXPECT_EQ(text, "\nFatal -- No memory for external file\n\n");
  EXPECT_EQ(output(), "");
}

}  // namespace
