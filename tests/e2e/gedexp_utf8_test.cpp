// gedexp's UTF-8 output (/CU) from a database that gedimp made: valid UTF-8
// everywhere, every code page 437 byte of a text file as its letter, long
// lines in CONC pieces, no line over 255 bytes, and the data's texts those
// of the output in the database's own characters (/CI), converted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "process_e2e_util.h"
#include "roundtrip_e2e_util.h"
#include "utf8_e2e_util.h"

namespace e2e {
namespace {

// Accented names and places, a footnote, a note, and dates: a double date
// with a day, a year alone in the double-date years and one after them.
const char kFixture[] =
    "0 HEAD\n1 SOUR TEST\n1 CHAR ANSEL\n"
    "0 @S1@ SOUR Kirchenbuch Wörth, Band 3\n"
    "0 @I1@ INDI\n1 NAME Jürgen /Müller/\n1 SEX M\n"
    "1 BIRT\n2 DATE 10 FEB 1691/92\n2 PLAC Wörth, Pfalz\n2 SOUR @S1@\n"
    "1 DEAT\n2 DATE 1730\n2 PLAC Québec, Canada\n"
    "1 NOTE Jürgen kam aus Wörth.\n2 CONT Er heiratete in Québec.\n"
    "0 @I2@ INDI\n1 NAME Françoise /Côté/\n1 SEX F\n"
    "1 BIRT\n2 DATE 1850\n2 PLAC Montréal, Québec\n"
    "0 TRLR\n";

class GedexpUtf8 : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(scratch_.at("UT.GED"), ansel_from_utf8(kFixture));
    const Result imp = run(gedimp_path(), {"UT"}, scratch_.path());
    ASSERT_EQ(imp.exit_code, 0) << imp.out;
    ASSERT_TRUE(file_exists(scratch_.at("UTR00001.TXT"))) << imp.out;
  }
  // gedexp's output for the arguments after the database name.
  std::string output(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"UT", "OUT"};
    args.insert(args.end(), options.begin(), options.end());
    const Result r = run(gedexp_path(), args, scratch_.path());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return read_file(scratch_.at("OUT.GED"));
  }
  Scratch scratch_;
};

// Every line is at most 255 bytes, its CR LF included.
std::vector<std::string> lines_over_255(const std::string& ged) {
  std::vector<std::string> long_lines;
  for (const GedLine& line : parse_gedcom(ged)) {
    if (line.text.size() + 2 > 255) long_lines.push_back(line.text);
  }
  return long_lines;
}

// The text of the first NOTE line and the CONT and CONC lines below it:
// CONT begins a new line of the text, CONC goes on with the same line.
std::string note_text(const std::string& ged) {
  const std::vector<GedLine> lines = parse_gedcom(ged);
  std::string text;
  bool in_note = false;
  for (const GedLine& line : lines) {
    if (in_note && line.level == 2 && line.tag == "CONC") {
      text += line.value;
    } else if (in_note && line.level == 2 && line.tag == "CONT") {
      text += "\n" + line.value;
    } else if (in_note) {
      break;
    } else if (line.level == 1 && line.tag == "NOTE") {
      in_note = true;
      text = line.value;
    }
  }
  return text;
}

// The values of the lines that carry the data's texts, in order.
std::vector<std::string> data_values(const std::string& ged) {
  std::vector<std::string> values;
  for (const GedLine& line : parse_gedcom(ged)) {
    if (line.tag == "PLAC" || line.tag == "DATE" || line.tag == "NOTE" || line.tag == "CONT") {
      values.push_back(line.tag + " " + line.value);
    }
  }
  return values;
}

TEST_F(GedexpUtf8, TheDataAreTheDatabasesOwnCharactersConverted) {
  std::vector<std::string> expected = data_values(cp437_to_utf8(output({"/CI"})));
  const std::string utf8 = output({"/CU"});
  // A year alone is not written as a double year (a date with a day is).
  auto year_alone = std::find(expected.begin(), expected.end(), "DATE 1729/1730");
  ASSERT_NE(year_alone, expected.end());
  *year_alone = "DATE 1730";
  EXPECT_EQ(data_values(utf8), expected);
  // The lines whose form is GEDCOM 5.5.1's: the header, a name with the
  // blank before its surname, a source titled by its text, a certainty under
  // the event's citation (2, the default: the dual year 1691/92 is read whole).
  for (const char* line :
       {"0 HEAD\r\n",
        "1 FILE OUT.GED\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n",
        "2 DATE 10 FEB 1691/1692\r\n", "1 NAME Françoise /Côté/\r\n",
        "0 @S2@ SOUR\r\n1 TITL Kirchenbuch Wörth, Band 3\r\n", "2 SOUR @S2@\r\n3 QUAY 2\r\n"}) {
    EXPECT_NE(utf8.find(line), std::string::npos) << line << utf8;
  }
  EXPECT_TRUE(valid_utf8(utf8));
}

// Text files hold code page 437 as gedimp wrote it, or whatever a user put
// there: every byte from 0x20 up, in short lines and in one long line.
TEST_F(GedexpUtf8, EveryCodePage437ByteOfATextFileIsItsLetter) {
  std::string all;
  for (unsigned b = 0x20; b <= 0xFF; ++b) all += static_cast<char>(b);
  std::string file;
  for (size_t at = 0; at < all.size(); at += 32) file += all.substr(at, 32) + "\r\n";
  file += "Now all of them in one line: " + all + "\r\n";
  write_file(scratch_.at("UTR00001.TXT"), file);
  // The text as GEDCOM holds it: '@' doubled, and so is 0x7F, the byte that
  // stands for '@' inside a value.
  std::string stored;
  for (char c : file) {
    if (c == '\r') continue;
    stored += c == '@' || c == '\x7F' ? std::string("@@") : std::string(1, c);
  }
  stored.pop_back();  // the last line feed ends the text
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"/CU"}, {"/CU", "/FT"}, {"/FP", "/CU", "/R"}}) {
    const std::string ged = output(options);
    std::string where;
    for (const std::string& o : options) where += o + " ";
    EXPECT_TRUE(valid_utf8(ged)) << where;
    EXPECT_EQ(lines_over_255(ged), std::vector<std::string>{}) << where;
    EXPECT_EQ(note_text(ged), cp437_to_utf8(stored)) << where;
    // The long line went out in pieces of the same line.
    size_t pieces = 0;
    for (const GedLine& line : parse_gedcom(ged)) pieces += line.tag == "CONC" ? 1 : 0;
    EXPECT_EQ(pieces, 3u) << where;
  }
}

// The text files of the default output still continue long lines on CONT
// lines, as they always did.
TEST_F(GedexpUtf8, OnlyTheUtf8OutputUsesConc) {
  write_file(scratch_.at("UTR00001.TXT"), std::string(200, 'x') + "\r\n");
  const std::string ansel = output({});
  EXPECT_EQ(ansel.find("CONC"), std::string::npos);
  EXPECT_EQ(note_text(ansel),
            std::string(80, 'x') + "\n" + std::string(80, 'x') + "\n" + std::string(40, 'x'));
  EXPECT_NE(ansel.find("1 CHAR ANSEL\r\n"), std::string::npos);
  EXPECT_EQ(note_text(output({"/CU"})), std::string(200, 'x'));
}

}  // namespace
}  // namespace e2e
