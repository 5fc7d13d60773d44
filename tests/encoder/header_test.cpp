// The header, submitter and submission records.
#include "encoder/records/header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "encoder/phases.h"
#include "header_fixture_util.h"
#include "recstore/coding.h"
#include "recstore/format.h"

namespace {

using header_test::RecordsTest;

constexpr const char* kHead =
    "0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DATE 26 FEB 1996\r\n1 CHAR ANSEL\r\n"
    "1 FILE FAMILY.GED\r\n2 NUMB 0\r\n";

// The fields of a SUBDATA.HDR image; each is written at its offset, cut to
// its width (a text of the full width has no 0 byte after it).
struct Submitter {
  // The cases fill these by position, so the order here must stay as it is.
  std::string name, address1, address2, address3, phone, stake_name, stake_number;
};

// Builds the file image. The marker goes in low byte first, so 192 gives the bytes C0 00, while
// 0xC000 gives 00 C0, the swapped order one test needs.
std::string subdata(const Submitter& s, uint16_t marker = 192, size_t size = 243) {
  std::string bytes(243, '\0');
  bytes[0] = static_cast<char>(marker & 0xFF);
  bytes[1] = static_cast<char>(marker >> 8);
  bytes[2] = 'Z';  // bytes 2-11 are never looked at
  // Overwrites as many bytes as it inserts, so the image keeps its length and later offsets hold.
  // "Ann" at offset 12 replaces bytes 12 to 14, and the 0 left at byte 15 ends the text.
  auto put = [&bytes](size_t offset, size_t width, const std::string& text) {
    bytes.replace(offset, std::min(width, text.size()), text.substr(0, width));
  };
  // The fields lie end to end: 12 + 42 = 54, then 96, 138, 180, 180 + 27 = 207, 234, and 234 + 9 =
  // 243, the full size.
  put(12, 42, s.name);
  put(54, 42, s.address1);
  put(96, 42, s.address2);
  put(138, 42, s.address3);
  put(180, 27, s.phone);
  put(207, 27, s.stake_name);
  put(234, 9, s.stake_number);
  // Cut last, once the fields are in: a size of 242 drops the final byte of the stake number
  // field.
  bytes.resize(size);
  return bytes;
}

class HeaderTest : public RecordsTest {
 protected:
  // As the driver runs it: the files beside the database first, then the lines.
  std::string header() {
    encoder::records::read_header_files(enc());
    encoder::write_header(enc());
    return output();
  }
};

TEST_F(HeaderTest, WithoutOptionsOrSubmitterFile) { EXPECT_EQ(header(), kHead); }

struct OptionCase {
  // 0 writes no CHAR line, 1 gives IBMPC and 2 gives MACINTOSH.
  uint16_t charset;
  // 0 writes no DEST line, and 'P' gives PAF.
  char dest;
  uint16_t file_number;
  const char* epoch;
  const char* expected;
};

constexpr OptionCase kOptionCases[] = {
    {2, 0, 0, header_test::kFixedEpoch,
     "0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DATE 26 FEB 1996\r\n1 CHAR MACINTOSH\r\n"
     "1 FILE FAMILY.GED\r\n2 NUMB 0\r\n"},
    {1, 'P', 517, header_test::kFixedEpoch,
     "0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DEST PAF\r\n1 DATE 26 FEB 1996\r\n1 CHAR IBMPC\r\n"
     "1 FILE FAMILY.GED\r\n2 NUMB 517\r\n"},
    // UTF-8 is a set of GEDCOM 5.5.1: the header says so (after FILE, where
    // Gramps reads it), has no number under FILE and no blank after a tag
    // without a value.
    {3, 0, 517, header_test::kFixedEpoch,
     "0 HEAD\r\n1 SOUR ORVALEIII\r\n1 DATE 26 FEB 1996\r\n1 FILE FAMILY.GED\r\n1 GEDC\r\n"
     "2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n"},
    // A day below 10 leaves two blanks after the tag.
    {0, 0, 65535, "826027200",
     "0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DATE  5 MAR 1996\r\n1 CHAR ANSEL\r\n"
     "1 FILE FAMILY.GED\r\n2 NUMB 65535\r\n"},
    {0, 0, 0, "1704067140",
     "0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DATE 31 DEC 2023\r\n1 CHAR ANSEL\r\n"
     "1 FILE FAMILY.GED\r\n2 NUMB 0\r\n"},
};

TEST_F(HeaderTest, OptionsDateAndFileNumber) {
  for (const OptionCase& c : kOptionCases) {
    setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
    enc().options.output_charset = c.charset;
    enc().writer.set_options(0, c.charset);
    enc().options.dest_code = c.dest;
    recstore::put_le16(enc().store.header() + recstore::header::kFileNumber, c.file_number);
    ASSERT_TRUE(enc().writer.open(enc().output_name));
    EXPECT_EQ(header(), c.expected) << "charset " << c.charset << " dest " << c.dest;
  }
}

// The names cover a drive colon alone, a mix of slash and backslash, and a plain name; in each,
// what follows the last separator is kept.
TEST_F(HeaderTest, FileLineNamesTheOutputWithoutItsDirectory) {
  // The writer keeps the file it opened; only the name in the line changes.
  for (const char* name : {"C:OUT.GED", "C:\\GEN/SUB\\OUT.GED", "OUT.GED"}) {
    enc().output_name = name;
    ASSERT_TRUE(enc().writer.open(at("FAMILY.GED")));
    encoder::write_header(enc());
    // Read by its real path, because output() would look for a file called output_name, which was
    // not written here.
    EXPECT_NE(encoder_test::read_file(at("FAMILY.GED")).find("\r\n1 FILE OUT.GED\r\n"),
              std::string::npos)
        << name;
  }
}

TEST_F(HeaderTest, SubmitterRecordWithEveryField) {
  write("SUBDATA.HDR", subdata({"Ann Smith", "1 Main St", "Salem", "Mass.", "555-1234",
                                "Boston Stake", "1234567"}));
  enc().options.dest_code = 'A';
  EXPECT_EQ(
      header(),
      "0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DEST ANSTFILE\r\n1 DATE 26 FEB 1996\r\n1 CHAR ANSEL\r\n"
      "1 FILE FAMILY.GED\r\n2 NUMB 0\r\n"
      "0 @S1@ SUBM \r\n1 NAME Ann Smith\r\n1 ADDR 1 Main St\r\n2 CONT Salem\r\n"
      "2 CONT Mass.\r\n1 PHON 555-1234\r\n1 STAL \r\n2 NAME Boston Stake\r\n"
      "2 NUMB 1234567\r\n");
}

struct SubmitterCase {
  const char* what;
  Submitter fields;
  // Null marks the full-width case, whose text the test puts together itself.
  const char* expected;  // the lines after the HEAD lines
};

// These strings must stand above the table: objects in one file are built in order of definition,
// and the table copies them.
const std::string k42(42, 'N');
const std::string k27(27, 'P');

const SubmitterCase kSubmitterCases[] = {
    {"only address line 2", {"", "", "Salem", "", "", "", ""}, "0 @S1@ SUBM \r\n1 ADDR Salem\r\n"},
    {"lines 2 and 3", {"", "", "A", "B", "", "", ""}, "0 @S1@ SUBM \r\n1 ADDR A\r\n2 CONT B\r\n"},
    {"stake number alone", {"X", "", "", "", "", "", "77"}, "0 @S1@ SUBM \r\n1 NAME X\r\n"},
    {"stake without number",
     {"", "", "", "", "", "Ward", ""},
     "0 @S1@ SUBM \r\n1 STAL \r\n2 NAME Ward\r\n"},
    {"nothing", {}, "0 @S1@ SUBM \r\n"},
    // Fields that fill their width have no 0 byte: each ends at its width.
    {"full widths",
     {k42, std::string(42, 'a'), std::string(42, 'b'), std::string(42, 'c'), k27,
      std::string(27, 's'), "123456789"},
     nullptr},
    // Written as read: '@' is not doubled; code page 437 goes to ANSEL.
    {"at and accents",
     {"a@b \x82t\xE1", "", "", "", "", "", ""},
     "0 @S1@ SUBM \r\n1 NAME a@b \xE2"
     "et\r\n"},
};

TEST_F(HeaderTest, SubmitterFields) {
  for (const SubmitterCase& c : kSubmitterCases) {
    write("SUBDATA.HDR", subdata(c.fields));
    ASSERT_TRUE(enc().writer.open(enc().output_name));
    // The null case expects 42, 27 and 9 characters with nothing from the neighbouring field,
    // which shows that reading stops at the width when no 0 byte does it.
    std::string expected = c.expected != nullptr
                               ? std::string(kHead) + c.expected
                               : std::string(kHead) + "0 @S1@ SUBM \r\n1 NAME " + k42 +
                                     "\r\n1 ADDR " + std::string(42, 'a') + "\r\n2 CONT " +
                                     std::string(42, 'b') + "\r\n2 CONT " + std::string(42, 'c') +
                                     "\r\n1 PHON " + k27 + "\r\n1 STAL \r\n2 NAME " +
                                     std::string(27, 's') + "\r\n2 NUMB 123456789\r\n";
    EXPECT_EQ(header(), expected) << c.what;
  }
}

TEST_F(HeaderTest, UnusableSubmitterFileWritesNoSubmitter) {
  const Submitter fields{"Ann", "", "", "", "", "", ""};
  // Short by one byte, a wrong marker, the marker in the other byte order.
  for (const std::string& bytes :
       {subdata(fields, 192, 242), subdata(fields, 193), subdata(fields, 0xC000), std::string()}) {
    write("SUBDATA.HDR", bytes);
    ASSERT_TRUE(enc().writer.open(enc().output_name));
    EXPECT_EQ(header(), kHead);
  }
  // The file exists, so /DA and /M are satisfied; the memorandum then
  // follows the HEAD lines.
  write("MEMO.TXT", "note\n");
  enc().options.memo_file = at("MEMO.TXT");
  enc().options.dest_code = 'A';
  ASSERT_TRUE(enc().writer.open(enc().output_name));
  EXPECT_EQ(
      header(),
      "0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DEST ANSTFILE\r\n1 DATE 26 FEB 1996\r\n1 CHAR ANSEL\r\n"
      "1 FILE FAMILY.GED\r\n2 NUMB 0\r\n1 COMM note\r\n2 CONT \r\n");
}

TEST_F(HeaderTest, SubmitterFileFoundInAnyCase) {
  write("subdata.hdr", subdata({"Ann", "", "", "", "", "", ""}));
  EXPECT_EQ(header(), std::string(kHead) + "0 @S1@ SUBM \r\n1 NAME Ann\r\n");
}

struct MemoCase {
  const char* what;
  std::string memo;
  std::string expected;  // the lines after the submitter record
};

// The first line becomes COMM and the others CONT. A line feed at the very end opens one more,
// empty line, so "one\ntwo\n" gives three. Ctrl-Z ends the text without such a line. For the
// 500-character line the part beyond 81 is dropped up to the line feed, and "end" starts afresh.
const MemoCase kMemoCases[] = {
    {"two lines, last with line feed", "one\ntwo\n", "1 COMM one\r\n2 CONT two\r\n2 CONT \r\n"},
    {"empty file", "", "1 COMM \r\n"},
    {"no last line feed", "a\r\nb", "1 COMM a\r\n2 CONT b\r\n"},
    {"empty lines", "\n\nx", "1 COMM \r\n2 CONT \r\n2 CONT x\r\n"},
    {"long line cut to 81", std::string(500, 'x') + "\nend",
     "1 COMM " + std::string(81, 'x') + "\r\n2 CONT end\r\n"},
    {"Ctrl-Z ends the file",
     "a\x1A"
     "b\n",
     "1 COMM a\r\n"},
    {"written as read", "x@y \x94", "1 COMM x@y \xE8o\r\n"},
};

TEST_F(HeaderTest, Memorandum) {
  write("SUBDATA.HDR", subdata({"Ann", "", "", "", "", "", ""}));
  enc().options.memo_file = at("MEMO.TXT");
  for (const MemoCase& c : kMemoCases) {
    write("MEMO.TXT", c.memo);
    ASSERT_TRUE(enc().writer.open(enc().output_name));
    EXPECT_EQ(header(), std::string(kHead) + "0 @S1@ SUBM \r\n1 NAME Ann\r\n" + c.expected)
        << c.what;
  }
}

// In UTF-8 a memorandum line of 81 box-drawing characters (three bytes
// each) would be 256 bytes indented as a CONT line: it goes on in a CONC
// piece. As the COMM line (one level less indented) it fits; so do lines of
// two-byte letters and of plain letters.
TEST_F(HeaderTest, UtfMemorandumLinesStayWithinTheLineLimit) {
  write("SUBDATA.HDR", subdata({"Ann", "", "", "", "", "", ""}));
  enc().options.memo_file = at("MEMO.TXT");
  enc().options.output_charset = 3;
  enc().writer.set_options(2, 3);
  const std::string box(81, '\xB0'), e_acute(81, '\x82'), plain(81, 'x');
  write("MEMO.TXT", box + "\n" + box + "\n" + e_acute + "\n" + plain);
  const std::string utf_box = "\xE2\x96\x91";
  std::string utf_boxes, utf_e;
  for (int i = 0; i < 80; ++i) utf_boxes += utf_box, utf_e += "\xC3\xA9";
  utf_e += "\xC3\xA9";
  const std::string written = header();
  const size_t comm = written.find("  1 COMM");
  ASSERT_NE(comm, std::string::npos) << written;
  EXPECT_EQ(written.substr(comm), "  1 COMM " + utf_boxes + utf_box + "\r\n" + "    2 CONT " +
                                      utf_boxes + "\r\n" + "    2 CONC " + utf_box + "\r\n" +
                                      "    2 CONT " + utf_e + "\r\n" + "    2 CONT " + plain +
                                      "\r\n");
  size_t start = 0;
  for (size_t end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end + 2 - start, 255u) << written.substr(start, end - start);
  }
}

// The start number is looked up among the stored numbers, but INDI names the record. Stored number
// 17 is in records 3 and 4; the lower one wins, although it is a title, and gives @R3@.
TEST_F(HeaderTest, SubmissionNamesTheFirstSubjectWithTheNumber) {
  add_subject(5);
  add_subject(0);
  const uint16_t title = add_title(17);
  add_subject(17);
  enc().options.submission_type = 'D';
  enc().options.start_number = 17;
  EXPECT_EQ(header(), std::string(kHead) + "0 SUBN \r\n1 TYPE Descendant\r\n1 INDI @R" +
                          std::to_string(title) + "@\r\n");

  // Without a start number there is no INDI line.
  enc().options.submission_type = 'A';
  // Record 2 stores the number 0, so a search for 0 would find it; the missing INDI line shows
  // that 0 means no start number.
  enc().options.start_number = 0;
  ASSERT_TRUE(enc().writer.open(enc().output_name));
  EXPECT_EQ(header(), std::string(kHead) + "0 SUBN \r\n1 TYPE Ancestor\r\n");
}

// With all the optional parts present, the memorandum comes between the submitter and the
// submission.
TEST_F(HeaderTest, RecordsFollowInOrder) {
  write("SUBDATA.HDR", subdata({"Ann", "", "", "", "", "", ""}));
  write("MEMO.TXT", "m");
  enc().options.memo_file = at("MEMO.TXT");
  enc().options.submission_type = 'A';
  EXPECT_EQ(header(),
            std::string(kHead) +
                "0 @S1@ SUBM \r\n1 NAME Ann\r\n1 COMM m\r\n0 SUBN \r\n1 TYPE Ancestor\r\n");
}

struct FatalCase {
  const char* what;
  char dest;
  bool subdata;
  const char* memo;  // a file name beside the database, or null
  char submission;
  uint16_t start;
  const char* text;
  // Shows how far the header got, and so the point at which each check is made.
  const char* written;  // what the output holds at the stop
};

const std::string kHeadLines(kHead);
// A bad DEST code stops where its line would be written, so DATE and FILE are missing.
constexpr const char* kHeadAndSour = "0 HEAD \r\n1 SOUR ORVALEIII\r\n";

TEST_F(HeaderTest, FatalStops) {
  const std::string subn = kHeadLines + "0 SUBN \r\n1 TYPE Ancestor\r\n";
  const FatalCase cases[] = {
      {"/DN", 'N', true, nullptr, 0, 0, "This option is not supported.", kHeadAndSour},
      {"/DX", 'X', true, nullptr, 0, 0,
       "Invalid DEST option.\nValid codes are A(nstfile), N(ps), P(af).", kHeadAndSour},
      // The files beside the database are read before any line is written.
      {"/DA without SUBDATA.HDR", 'A', false, nullptr, 0, 0,
       "SUBDATA.HDR not found. This file is required for ANSTFILE or NPS", ""},
      {"/M without SUBDATA.HDR", 'A', false, "MEMO.TXT", 0, 0,
       "SUBDATA.HDR not found. This file is required for memo", ""},
      {"memorandum missing", 0, true, "NOMEMO.TXT", 0, 0, "Can't open memorandum file", ""},
      {"memorandum is a directory", 0, true, "MEMODIR", 0, 0, "Can't open memorandum file", ""},
      // A refused destination stops at its line, before the files are needed.
      {"/DN /M without SUBDATA.HDR", 'N', false, "MEMO.TXT", 0, 0, "This option is not supported.",
       kHeadAndSour},
      {"no such start number", 0, false, nullptr, 'A', 9,
       "Specified starting individual record number not found", subn.c_str()},
  };
  write("MEMO.TXT", "m\n");
  ASSERT_EQ(std::system(("mkdir " + at("MEMODIR")).c_str()), 0);
  add_subject(8);
  for (const FatalCase& c : cases) {
    std::remove(at("SUBDATA.HDR").c_str());
    if (c.subdata) write("SUBDATA.HDR", subdata({"Ann", "", "", "", "", "", ""}));
    enc().options.dest_code = c.dest;
    enc().options.memo_file = c.memo != nullptr ? at(c.memo) : "";
    enc().options.submission_type = c.submission;
    enc().options.start_number = c.start;
    ASSERT_TRUE(enc().writer.open(enc().output_name));
    EXPECT_EQ(fatal_text([this] { header(); }), std::string("\nFatal -- ") + c.text + "\n\n")
        << c.what;
    EXPECT_EQ(output(), c.written) << c.what;
  }
}

// A day below 10 is padded with a blank, not a zero, so the text stays 11 characters wide.
TEST(HeaderDate, DayInTwoColumns) {
  EXPECT_EQ(encoder::records::header_date({1996, 3, 5}), " 5 MAR 1996");
  EXPECT_EQ(encoder::records::header_date({2000, 1, 10}), "10 JAN 2000");
  EXPECT_EQ(encoder::records::header_date({1999, 12, 31}), "31 DEC 1999");
}

// The empty second address line keeps its place, so "a3" stays at index 2; joining the lines up is
// left to the writing of the record.
TEST(SubmitterFile, ParsedOnlyWhenWholeWithMarker) {
  const std::string bytes = subdata({"Ann", "a1", "", "a3", "ph", "st", "9"});
  encoder::records::SubmitterData data;
  ASSERT_TRUE(encoder::records::parse_submitter(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                bytes.size(), &data));
  EXPECT_EQ(data.name, "Ann");
  EXPECT_EQ(data.address[0], "a1");
  EXPECT_EQ(data.address[1], "");
  EXPECT_EQ(data.address[2], "a3");
  EXPECT_EQ(data.phone, "ph");
  EXPECT_EQ(data.stake_name, "st");
  EXPECT_EQ(data.stake_number, "9");
  // The same bytes with the size given as one less: the length passed in decides, not what lies in
  // memory.
  EXPECT_FALSE(encoder::records::parse_submitter(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                 242, &data));
}

}  // namespace
