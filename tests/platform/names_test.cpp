// Name resolution: separators, case matching, new names, nesting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/files.h"
#include "temp_dir_util.h"

namespace {

using platform::resolve_name;
using platform_test::TempDir;

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make_dir("Sub");
    dir_.make_dir("Sub/Deeper");
    dir_.write_file("family.ged", "x");
    dir_.write_file("Sub/Deeper/Notes.TXT", "x");
    // Three spellings of one name: the exact one wins, else the first in
    // byte order ("DATA.txt" < "Data.txt" < "data.txt").
    dir_.write_file("data.txt", "x");
    dir_.write_file("Data.txt", "x");
    dir_.write_file("DATA.txt", "x");
  }
  std::string in(const std::string& rel) const { return dir_.path() + "/" + rel; }
  TempDir dir_;
};

TEST_F(NamesTest, ResolvesComponentsAgainstTheHost) {
  struct Case {
    const char* dos;   // appended to the temp dir with a backslash
    const char* host;  // expected, relative to the temp dir
  } const cases[] = {
      {"FAMILY.GED", "family.ged"},                          // case-insensitive match
      {"family.ged", "family.ged"},                          // exact
      {"data.txt", "data.txt"},                              // exact wins over earlier twins
      {"Data.txt", "Data.txt"},                              //
      {"DATA.TXT", "DATA.txt"},                              // first in byte order
      {"dAtA.TxT", "DATA.txt"},                              //
      {"SUB\\DEEPER\\NOTES.TXT", "Sub/Deeper/Notes.TXT"},    // nested, backslashes
      {"sub/deeper\\notes.txt", "Sub/Deeper/Notes.TXT"},     // mixed separators
      {"SUB\\\\DEEPER//NOTES.TXT", "Sub/Deeper/Notes.TXT"},  // doubled separators
      {"SUB\\NEW.EDB", "Sub/NEW.EDB"},                       // new file: formed spelling
      {"NODIR\\DEEPER\\X.TXT", "NODIR/DEEPER/X.TXT"},        // nothing below a missing dir
      {"FAMILY.GED\\X", "family.ged/X"},                     // a file is no directory
      {"SUB\\", "Sub/"},                                     // trailing separator kept
      {"SUB\\.\\DEEPER\\..\\DEEPER\\NOTES.TXT", "Sub/./Deeper/../Deeper/Notes.TXT"},
      {"A:FAMILY.GED", "A:FAMILY.GED"},  // drive prefix not interpreted
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_name(dir_.path() + "\\" + c.dos), in(c.host)) << c.dos;
  }
}

TEST_F(NamesTest, OnlyAsciiLettersFoldCase) {
  dir_.write_file("caf\xc3\xa9.ged", "x");  // e acute in UTF-8
  EXPECT_EQ(resolve_name(in("CAF\xc3\xa9.GED")), in("caf\xc3\xa9.ged"));
  EXPECT_EQ(resolve_name(in("CAF\xc3\x89.GED")), in("CAF\xc3\x89.GED"));  // E acute: no match
}

TEST_F(NamesTest, AbsoluteNameWithBackslashesFromRoot) {
  std::string dos = dir_.path() + "/SUB/DEEPER/NOTES.TXT";
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(resolve_name(dos), in("Sub/Deeper/Notes.TXT"));
  EXPECT_EQ(resolve_name("/"), "/");
}

TEST_F(NamesTest, RelativeNamesStayRelative) {
  char saved[PATH_MAX];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  EXPECT_EQ(resolve_name("FAMILY.GED"), "family.ged");
  EXPECT_EQ(resolve_name("SUB\\DEEPER\\NOTES.TXT"), "Sub/Deeper/Notes.TXT");
  EXPECT_EQ(resolve_name(".\\SUB\\NEW.EDB"), "./Sub/NEW.EDB");
  EXPECT_EQ(resolve_name("NEW.EDB"), "NEW.EDB");
  EXPECT_EQ(resolve_name(""), "");
  EXPECT_TRUE(platform::file_exists("Family.Ged"));
  ASSERT_EQ(chdir(saved), 0);
}

TEST_F(NamesTest, WritingAnExistingNameInOtherCaseMakesNoTwin) {
  platform::File f;
  ASSERT_TRUE(f.open(in("FAMILY.GED"), platform::OpenMode::Write));
  EXPECT_EQ(f.path(), in("family.ged"));
  ASSERT_EQ(f.write("new", 3), platform::IoStatus::Ok);
  f.close();
  EXPECT_EQ(platform_test::read_file(in("family.ged")), "new");
  EXPECT_NE(access(in("FAMILY.GED").c_str(), F_OK), 0);  // no twin was made

  ASSERT_TRUE(f.open(in("sub\\out.edb"), platform::OpenMode::Write));
  EXPECT_EQ(f.path(), in("Sub/out.edb"));
}

TEST_F(NamesTest, ExistenceChecks) {
  EXPECT_TRUE(platform::file_exists(in("FAMILY.GED")));
  EXPECT_TRUE(platform::file_exists(in("sub\\deeper\\notes.txt")));
  EXPECT_FALSE(platform::file_exists(in("SUB")));  // a directory is no file
  EXPECT_FALSE(platform::file_exists(in("MISSING.GED")));
  EXPECT_TRUE(platform::is_directory(in("Sub")));
  EXPECT_FALSE(platform::is_directory(in("SUB")));  // host path, not resolved
  EXPECT_FALSE(platform::is_directory(in("family.ged")));
}

}  // namespace

namespace {

// Within a listing scope the directory is read once; the answers are those
// of a fresh scan, files the program creates are found, and a key wait (or
// the end of the scope) forgets the listing.
TEST_F(NamesTest, ListingScopeGivesTheScansResults) {
  const std::string plain_family = resolve_name(in("FAMILY.GED"));
  const std::string plain_data = resolve_name(in("DATA.TXT"));
  {
    platform::DirectoryListingScope scope;
    EXPECT_EQ(resolve_name(in("FAMILY.GED")), plain_family);
    EXPECT_EQ(resolve_name(in("DATA.TXT")), plain_data);
    EXPECT_EQ(resolve_name(in("NONE.TXT")), in("NONE.TXT"));
    // Made by this program: entered into the listing as it is created.
    platform::File made;
    ASSERT_TRUE(made.open_host(in("new.txt"), platform::OpenMode::Write));
    made.close();
    EXPECT_EQ(resolve_name(in("NEW.TXT")), in("new.txt"));
    // Made behind the program's back: unseen until the listing is forgotten.
    dir_.write_file("other.txt", "x");
    EXPECT_EQ(resolve_name(in("OTHER.TXT")), in("OTHER.TXT"));
    platform::forget_directory_listings();
    EXPECT_EQ(resolve_name(in("OTHER.TXT")), in("other.txt"));
    dir_.write_file("later.txt", "x");
  }
  // Outside any scope every lookup scans.
  EXPECT_EQ(resolve_name(in("LATER.TXT")), in("later.txt"));
}

}  // namespace
