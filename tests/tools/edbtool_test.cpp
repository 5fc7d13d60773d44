// edbtool, run as a program: dump, lexicon, subdata, and its command line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/footnote_words.h"
#include "recstore/lexicon.h"
#include "recstore/places.h"
#include "recstore/texts.h"
#include "tool_run_util.h"

namespace {

using recstore::RecordKind;
using tool_test::quote;
using tool_test::run_in;
using tool_test::RunResult;
using tool_test::ScratchDir;

// Runs the built edbtool through shell commands in a scratch directory and checks its exit code,
// its two output streams and the files it makes. The database tests fill a record store in memory,
// save it with write_database and compare the dump with whole expected lines; write_sample builds
// the database that several of them share. Texts, places and records are numbered from 1 in the
// order they are added, so the expected lines, the footnote words and the patched byte offsets all
// hang on the order of its calls. Refused input and wrong command lines must end with exit code 4.
const std::string kTool = quote(ORV_EDBTOOL);

// Gives the number under which the store keeps `t`, for use in a name or footnote word. The check
// is an EXPECT because ASSERT macros need a void function; after a failure the test goes on with
// whatever number `n` holds.
uint16_t text(recstore::RecordStore& store, RecordKind kind, const char* t) {
  uint16_t n = 0;
  EXPECT_EQ(recstore::intern_text(store, kind, t, &n), recstore::StoreError::kOk);
  return n;
}

// Returns the raw bytes of a new record and drops its number, so callers rely on the order of
// adding: the first Subject is 1, the next 2. The callers here finish one record before adding the
// next and never use an older pointer after that.
uint8_t* add(recstore::RecordStore& store, RecordKind kind) {
  uint16_t n = 0;
  EXPECT_EQ(store.add_record(kind, &n), recstore::StoreError::kOk);
  return store.record_ptr(kind, n);
}

// A database with one individual, one title record, one family and one
// footnote that uses every kind of word.
void write_sample(const std::string& path) {
  // Changing what is added here, or in which order, changes the counts, numbers and offsets
  // expected by the dump tests, DumpSurvivesDanglingNumbers above all.
  recstore::RecordStore store;
  store.set_format_version(2);
  recstore::init_header(store);
  // The magic is the first word of the header, low byte first; the dump shows it as 0xFFEF.
  recstore::put_le16(store.header(), recstore::header::kMagicV2);
  recstore::put_le16(store.header() + recstore::header::kFileNumber, 77);
  recstore::set_flag_name(store.header(), 1, "Adopted");

  recstore::NameWords john;
  // The order of these calls fixes the chunk numbers the dump must show: John 1, Smith 2, Farmer
  // 3, then Parish 4 and Register 5, which makes the five name chunks of the header lines.
  john.words[0] = text(store, RecordKind::NameChunk, "John");
  john.words[1] = text(store, RecordKind::NameChunk, "Smith");
  // Word 5 is the occupation, which the dump shows on a line of its own and not as part of the
  // name.
  john.words[5] = text(store, RecordKind::NameChunk, "Farmer");
  john.form = 6;  // word 1 is the surname
  recstore::NameWords title;
  title.words[0] = text(store, RecordKind::NameChunk, "Parish");
  title.words[1] = text(store, RecordKind::NameChunk, "Register");
  uint16_t essex = 0, salem = 0;
  // Essex comes first because Salem needs its number as the enclosing place; 0 means that a place
  // lies in no other. Essex becomes entry 1 and Salem entry 2, shown as "Salem, Essex".
  ASSERT_EQ(recstore::intern_place(store, "Essex", 0, &essex), recstore::StoreError::kOk);
  ASSERT_EQ(recstore::intern_place(store, "Salem", essex, &salem), recstore::StoreError::kOk);
  uint16_t boston = text(store, RecordKind::NoteChunk, "Boston");

  uint8_t* s = add(store, RecordKind::Subject);
  recstore::init_subject(s);
  recstore::pack_name_words(s, john);
  recstore::DateParts birth;
  birth.year = 1850;
  // Months count from 0, so 2 is March and the date is shown as 12 MAR 1850.
  birth.month_index = 2;
  birth.day = 12;
  birth.sure = 2;
  recstore::pack_date(s, birth);
  recstore::put_be16(s + recstore::slot::kPlace, salem);
  recstore::put_be16(s + recstore::slot::kSource, 1);
  recstore::put_le16(s + recstore::subject::kNumber, 1);
  s[recstore::subject::kLetterFlags] |= 0x40;  // flag 'a'
  recstore::set_subject_slot_code(s, 2, 7);    // the first user event
  recstore::DateParts year_only;
  year_only.year = 1751;
  // The special month says that only the year is known. Day 31 goes with it and must not be shown:
  // the dump line has just 1751. The marriage date below does the same with ABT 1870.
  year_only.month_index = recstore::kYearOnlyMonth;
  year_only.day = 31;
  year_only.sure = 1;
  recstore::pack_date(s + recstore::subject::slot_offset(2), year_only);

  uint8_t* t = add(store, RecordKind::Subject);
  // 75 bytes is the whole record. Two leading zero bytes mark a title record instead of an
  // individual, and the clearing has to come before the name words are packed, or it would wipe
  // them.
  std::memset(t, 0, 75);
  recstore::pack_name_words(t, title);
  // Copies the two letters without a closing 0 byte.
  std::memcpy(t + recstore::subject::kAbbreviation, "PR", 2);

  uint8_t* m = add(store, RecordKind::Marriage);
  recstore::init_marriage(m);
  // Husband 1 is the individual added first; the wife is left out, and the dump shows her as 0.
  recstore::put_be16(m + recstore::marriage::kHusband, 1);
  recstore::DateParts about;
  about.year = 1870;
  about.month_index = recstore::kAbtMonth;
  about.day = 31;
  about.sure = 3;
  recstore::pack_date(m, about);

  uint8_t* f = add(store, RecordKind::Footnote);
  // The value of a word selects its kind. 1850 is a plain number; 0x8000 added to 12 puts a comma
  // after it; 10003 is III and 11988 MCMLXXXVIII, while 13752 is small mdcclii; 14003 is token 2;
  // 16381 is [DEL]; 16383 plus a note chunk number is that text, here 16384 for Boston; 16383
  // alone takes the next word as a title number; 20481 is subject 1; and 30000 is shown as
  // skipped.
  const uint16_t words[] = {
      1850,  0x8000 | 12, 10003,     14001 + 2,    16381,        uint16_t(16383 + boston),
      16383, 2,           20480 + 1, 10000 + 1988, 12000 + 1752, 30000};
  for (unsigned i = 0; i < sizeof words / sizeof words[0]; ++i)
    recstore::set_footnote_word(f, i, words[i]);

  platform::File file;
  ASSERT_TRUE(file.open_host(path, platform::OpenMode::Write));
  ASSERT_EQ(recstore::write_database(store, file), recstore::StoreError::kOk);
}

// Looks for a whole line, with a line end on both sides, so a longer line that merely contains the
// text does not pass. The first line of the output has no line end before it and can't be found
// this way. The order of the lines is not checked.
void expect_line(const std::string& out, const std::string& line) {
  EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << "missing: " << line << "\n" << out;
}

// GoogleTest makes a new fixture object for each test, so every test starts with an empty
// directory of its own, and its files are removed when it ends.
class EdbtoolTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
};

TEST_F(EdbtoolTest, DumpShowsEveryRecord) {
  write_sample(dir_.at("FAMILY.EDB"));
  // Tokens are numbered by line from 0: "~" is 0, register 1 and Parish 2, which is what footnote
  // word 14003 refers to. The mixed line ends also show that a CR does not become part of a token.
  tool_test::write_bytes(dir_.at("words.txt"), "~\nregister\r\nParish\r\n");
  ASSERT_EQ(run_in(dir_, kTool + " lexicon words.txt LEXICON.OVL").code, 0);
  // ORVALE3 names the directory where the dump finds LEXICON.OVL. The small-letter argument must
  // still open FAMILY.EDB.
  RunResult r = run_in(dir_, "ORVALE3=" + quote(dir_.path()) + " " + kTool + " dump family.edb");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* line : {
           "  magic 0xFFEF",
           "  file number 77",
           "  double date year 1752",
           "  subjects 2",
           "  name chunks 5",
           "  place entries 2",
           "  footnotes 1",
           "  flag a \"Adopted\"",
           "  user event 39 \"Extra 4\" Ex4 e4",
           "Subject 1",
           "  name John /Smith/ (surname form 6)",
           "  word 0 1 \"John\"",
           "  occupation 3 \"Farmer\"",
           "  sex male",
           "  flags a",
           "  slot 0 BIRT (4): 12 MAR 1850, sure 2, place 2 \"Salem, Essex\", source 1",
           "  slot 2 EVEN \"Extra 4\" (39): 1751, sure 1",
           "  number 1",
           "Title 2",
           "  title \"Parish Register\"",
           "  abbreviation \"PR\"",
           "NameChunk 2 \"Smith\"",
           "PlaceEntry 1 \"Essex\"",
           "PlaceEntry 2 \"Salem\" in 1",
           "Marriage 1",
           "  husband 1, wife 0, source 0",
           "  slot 0 MARR (27): ABT 1870, sure 3",
           "NoteChunk 1 \"Boston\"",
       }) {
    expect_line(r.out, line);
  }
  EXPECT_NE(r.out.find("\nFootnote 1: 1850 12, III Parish [DEL] Boston [title 2] [subject 1] "
                       "MCMLXXXVIII mdcclii [skip 30000]\n"),
            std::string::npos)
      << r.out;
  // Slots without a kind and without data are left out.
  EXPECT_EQ(r.out.find("slot 1 "), std::string::npos);
}

// AccentCodes are written as their UTF-8 letters wherever a text is shown;
// the codes that are no letters as '?'.
TEST_F(EdbtoolTest, DumpWritesAccentsInUtf8) {
  recstore::RecordStore store;
  store.set_format_version(2);
  recstore::init_header(store);
  recstore::put_le16(store.header(), recstore::header::kMagicV2);
  // M\x14ller = Müller, Fran\x03ois = François, \x0Bmile = Émile.
  recstore::NameWords name;
  // A hex escape in a C++ literal swallows every hex digit that follows it, so a code may stand
  // directly before a letter such as o or l, but one before a to f or a digit would need the
  // literal split in two.
  name.words[0] = text(store, RecordKind::NameChunk, "Fran\x03ois");
  name.words[1] = text(store, RecordKind::NameChunk, "M\x14ller");
  name.form = 6;
  recstore::NameWords title;
  title.words[0] = text(store, RecordKind::NameChunk, "\x06gid\x1F");
  uint16_t place = 0;
  ASSERT_EQ(recstore::intern_place(store, "K\x13ln", 0, &place), recstore::StoreError::kOk);
  // Mixes two codes that are no letters with two that are: 0x0A and 0x0D must come out as '?',
  // 0x01 as å and 0x1F as ñ. Written unchanged, 0x0A would break the dump line in two.
  const uint16_t note = text(store, RecordKind::NoteChunk, "a\x0A\x0D\x01\x1F");
  uint8_t* s = add(store, RecordKind::Subject);
  recstore::init_subject(s);
  recstore::pack_name_words(s, name);
  // The slot gets a place but no date, which is enough for the dump to show it, as "no date, sure
  // 0".
  recstore::put_be16(s + recstore::slot::kPlace, place);
  uint8_t* t = add(store, RecordKind::Subject);
  std::memset(t, 0, 75);
  recstore::pack_name_words(t, title);
  std::memcpy(t + recstore::subject::kAbbreviation, "\x10S", 2);
  uint8_t* f = add(store, RecordKind::Footnote);
  // Refers to the note chunk just interned, so the same text is checked both in its own record
  // line and inside a footnote.
  recstore::set_footnote_word(f, 0, uint16_t(16383 + note));
  platform::File file;
  ASSERT_TRUE(file.open_host(dir_.at("ACCENTS.EDB"), platform::OpenMode::Write));
  ASSERT_EQ(recstore::write_database(store, file), recstore::StoreError::kOk);
  // The file object lives until the test ends, so it is closed here, before edbtool reads the
  // database from another process.
  file.close();

  RunResult r = run_in(dir_, kTool + " dump ACCENTS.EDB");
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* line : {
           "  name Fran\xC3\xA7ois /M\xC3\xBCller/ (surname form 6)",
           "  word 1 2 \"M\xC3\xBCller\"",
           "  slot 0 BIRT (4): no date, sure 0, place 1 \"K\xC3\xB6ln\"",
           "  title \"\xC3\x86gid\xC3\xB1\"",
           "  abbreviation \"\xC3\xA4S\"",
           "PlaceEntry 1 \"K\xC3\xB6ln\"",
           "NoteChunk 1 \"a??\xC3\xA5\xC3\xB1\"",
           "Footnote 1: a??\xC3\xA5\xC3\xB1",
       }) {
    expect_line(r.out, line);
  }
  // Nothing below the blank reaches the output but the line ends.
  for (char c : r.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST_F(EdbtoolTest, DumpWithoutDictionaryNamesTokens) {
  write_sample(dir_.at("FAMILY.EDB"));
  // ORVALE3 points to a directory without a LEXICON.OVL, so the footnote word 14003 has no text to
  // show and appears as "token 2"; the dump still succeeds.
  RunResult r = run_in(dir_, "ORVALE3=" + quote(dir_.path()) + " " + kTool + " dump FAMILY.EDB");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Footnote 1: 1850 12, III token 2 [DEL]"), std::string::npos) << r.out;
}

// Numbers that lead nowhere are shown as such; a place chain that loops
// ends after five parts.
TEST_F(EdbtoolTest, DumpSurvivesDanglingNumbers) {
  write_sample(dir_.at("FAMILY.EDB"));
  std::vector<uint8_t> bytes = tool_test::read_bytes(dir_.at("FAMILY.EDB"));
  // The header takes 272 bytes and Subject 1 follows it, with its name words from byte 47 on, high
  // byte first. The sample has five name chunks, so 999 leads nowhere.
  recstore::put_be16(bytes.data() + 272 + 47, 999);  // Subject 1, name word 0
  // Skips the header, two subjects of 75 bytes and five name chunks of 8 bytes: 272 + 150 + 40 =
  // 462, where PlaceEntry 1 starts.
  const size_t places = 272 + 2 * 75 + 5 * 8;
  bytes[places + 15] |= 0x80;  // PlaceEntry 1 ("Essex") now lies in itself
  tool_test::write_bytes(dir_.at("BAD.EDB"), std::string(bytes.begin(), bytes.end()));
  RunResult r = run_in(dir_, kTool + " dump BAD.EDB");
  ASSERT_EQ(r.code, 0) << r.err;
  expect_line(r.out, "  word 0 999 \"<missing 999>\"");
  expect_line(r.out, "PlaceEntry 1 \"Essex\" in 1");
  // Salem is the first part and Essex, now its own parent, fills the other four before the chain
  // is cut.
  EXPECT_NE(r.out.find("place 2 \"Salem, Essex, Essex, Essex, Essex\""), std::string::npos)
      << r.out;
}

// dump forms the name as gedexp does; a file of another extension is read
// as it is named.
TEST_F(EdbtoolTest, DumpTakesNamesLikeThePrograms) {
  write_sample(dir_.at("fam.edb"));
  write_sample(dir_.at("copy.old"));
  const struct {
    const char* argument;
    const char* shown;
  } cases[] = {
      {"FAM", "FAM.EDB"}, {"fam", "FAM.EDB"}, {"Fam.Edb", "FAM.EDB"}, {"copy.old", "copy.old"}};
  for (const auto& c : cases) {
    RunResult r = run_in(dir_, kTool + " dump " + c.argument);
    EXPECT_EQ(r.code, 0) << c.argument << r.err;
    // rfind with position 0 can match only at the start of the output, so this is a prefix test.
    // The three spellings of fam all show FAM.EDB although the file on disk is fam.edb.
    EXPECT_EQ(r.out.rfind("Database " + std::string(c.shown) + "\nHeader\n", 0), 0u) << c.argument;
  }
  RunResult missing = run_in(dir_, kTool + " dump /no/Such/fam");
  EXPECT_EQ(missing.code, 4);
  // Only the last part of the path is put in capitals and given the extension; the directory keeps
  // its mixed case.
  EXPECT_EQ(missing.err, "edbtool: cannot open /no/Such/FAM.EDB\n");
}

TEST_F(EdbtoolTest, DumpRefusesWhatIsNotADatabase) {
  write_sample(dir_.at("FAMILY.EDB"));
  std::vector<uint8_t> good = tool_test::read_bytes(dir_.at("FAMILY.EDB"));
  // 100 bytes end inside the 272-byte header, whereas CUT.EDB loses just its last byte. TEXT.EDB
  // has 300 bytes, more than a header, so that it is refused for its content and not for its
  // length.
  tool_test::write_bytes(dir_.at("SHORT.EDB"), std::string(good.begin(), good.begin() + 100));
  tool_test::write_bytes(dir_.at("CUT.EDB"), std::string(good.begin(), good.end() - 1));
  tool_test::write_bytes(dir_.at("TEXT.EDB"), std::string(300, 'x'));
  const struct {
    const char* file;
    const char* text;
  } cases[] = {{"SHORT.EDB", "unexpected EOF"},
               {"CUT.EDB", "unexpected EOF"},
               {"TEXT.EDB", "wrong type"},
               {"NONE.EDB", "cannot open NONE.EDB"}};
  for (const auto& c : cases) {
    RunResult r = run_in(dir_, kTool + " dump " + c.file);
    EXPECT_EQ(r.code, 4) << c.file;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    // Nothing may be printed for a refused file, even when, as in CUT.EDB, the header and most
    // records are intact.
    EXPECT_EQ(r.out, "") << c.file;
  }
}

TEST_F(EdbtoolTest, LexiconHoldsOneTokenPerLine) {
  // LF and CR LF lines, an empty line, and a last line without its end.
  tool_test::write_bytes(dir_.at("words.txt"), "~\nvol\r\n\npage");
  RunResult r = run_in(dir_, kTool + " lexicon words.txt LEX.OVL");
  ASSERT_EQ(r.code, 0) << r.err;
  recstore::TokenDictionary dict;
  ASSERT_EQ(dict.load_from(dir_.at("LEX.OVL")), recstore::StoreError::kOk);
  // The empty line counts as a token of its own, so page is 3 and not 2, and the unfinished last
  // line counts too.
  ASSERT_EQ(dict.size(), 4);
  EXPECT_STREQ(dict.token_text(1), "vol");
  EXPECT_STREQ(dict.token_text(2), "");
  EXPECT_STREQ(dict.token_text(3), "page");
  EXPECT_EQ(dict.find_token("page"), 3);

  // The length 4 is given because a string made from the bare literal would stop at the 0 byte,
  // and the file would then hold just "a".
  tool_test::write_bytes(dir_.at("nul.txt"), std::string("a\0b\n", 4));
  EXPECT_EQ(run_in(dir_, kTool + " lexicon nul.txt X.OVL").code, 4);
  EXPECT_EQ(run_in(dir_, kTool + " lexicon missing.txt X.OVL").code, 4);
  EXPECT_EQ(run_in(dir_, kTool + " lexicon words.txt").code, 4);
}

TEST_F(EdbtoolTest, DefaultWordListBuilds) {
  // Checks that the word list of the source tree can be built and loaded again with more than one
  // token; the words themselves are not looked at. The path is quoted since the source directory
  // may have blanks in its name.
  RunResult r =
      run_in(dir_, kTool + " lexicon " + quote(std::string(ORV_SOURCE_DIR) + "/data/words.txt") +
                       " LEXICON.OVL");
  ASSERT_EQ(r.code, 0) << r.err;
  recstore::TokenDictionary dict;
  EXPECT_EQ(dict.load_from(dir_.at("LEXICON.OVL")), recstore::StoreError::kOk);
  EXPECT_GT(dict.size(), 1);
}

// The bytes of one fixed-width field, padding zeros included. The field must lie inside `file`,
// which SubdataFieldLayout makes sure of by asserting the size first.
std::string field(const std::vector<uint8_t>& file, size_t offset, size_t width) {
  return std::string(file.begin() + static_cast<long>(offset),
                     file.begin() + static_cast<long>(offset + width));
}

TEST_F(EdbtoolTest, SubdataFieldLayout) {
  // Exactly as long as the name field, to show that a full field is accepted and stored without a
  // closing 0 byte.
  const std::string name42(42, 'N');
  RunResult r = run_in(dir_, kTool + " subdata SUBDATA.HDR --name " + name42 +
                                 " --addr '' --addr 'Line two' --phone 555-1234 --stake 'Salt Lake'"
                                 " --stake-number 123456789");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<uint8_t> f = tool_test::read_bytes(dir_.at("SUBDATA.HDR"));
  // The fields leave no gap: 2 + 10 bytes, then the name and three address lines of 42 each up to
  // 180, phone and stake of 27 each up to 234, and 9 for the stake number, 243 in all.
  ASSERT_EQ(f.size(), 243u);
  EXPECT_EQ(recstore::get_le16(f.data()), 192);
  EXPECT_EQ(field(f, 2, 10), std::string(10, '\0'));
  EXPECT_EQ(field(f, 12, 42), name42);  // fills its field: no 0 byte
  // An empty --addr still uses up its line, so "Line two" lands in the second one at 96; the third
  // was not given and stays zero.
  EXPECT_EQ(field(f, 54, 42), std::string(42, '\0'));
  EXPECT_EQ(field(f, 96, 42), "Line two" + std::string(34, '\0'));
  EXPECT_EQ(field(f, 138, 42), std::string(42, '\0'));
  EXPECT_EQ(field(f, 180, 27), "555-1234" + std::string(19, '\0'));
  EXPECT_EQ(field(f, 207, 27), "Salt Lake" + std::string(18, '\0'));
  EXPECT_EQ(field(f, 234, 9), "123456789");
}

TEST_F(EdbtoolTest, SubdataRefusesBadArguments) {
  // In turn: no arguments, no output file, an option without its value, an unknown option, a stake
  // number of ten digits for a field of nine, and a fourth address line where there are three.
  for (const char* args :
       {"", "--name X", "S.HDR --name", "S.HDR --fax 1", "S.HDR --stake-number 1234567890",
        "S.HDR --addr a --addr b --addr c --addr d"}) {
    RunResult r = run_in(dir_, kTool + " subdata " + args);
    EXPECT_EQ(r.code, 4) << args;
    EXPECT_NE(r.err.find("edbtool: "), std::string::npos) << args;
  }
}

TEST_F(EdbtoolTest, CommandLine) {
  RunResult help = run_in(dir_, kTool + " --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("Usage: edbtool dump FILE[.EDB]\n", 0), 0u) << help.out;
  // -h and --help anywhere on the line.
  for (const char* args : {"-h", "dump -h", "dump FAMILY.EDB --help", "frob -h"}) {
    // The directory is empty and frob is no command, so help has to win before a file is opened or
    // the command is checked.
    RunResult r = run_in(dir_, kTool + " " + args);
    EXPECT_EQ(r.code, 0) << args;
    EXPECT_EQ(r.out, help.out) << args;
  }
  RunResult version = run_in(dir_, kTool + " --version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "edbtool, the ORVALE III database tool, version 1.0\n");
  for (const char* args : {"", "frob", "dump", "dump A.EDB B.EDB"}) {
    // No command, an unknown one, a missing file name and one file too many: the usage then goes
    // to standard error and standard output stays empty, unlike --help.
    RunResult r = run_in(dir_, kTool + " " + args);
    EXPECT_EQ(r.code, 4) << args;
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
