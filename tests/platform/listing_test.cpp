// Directory listings inside a DirectoryListingScope answer as a fresh look
// at the host would, without asking the host about names that are not there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "temp_dir_util.h"

namespace {

using platform::file_exists;
using platform::resolve_name;
using platform_test::TempDir;

class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make_dir("Sub");
    dir_.write_file("Sub/Notes.txt", "x");
    dir_.write_file("data.txt", "x");  // twins: the exact one wins, else "DATA.txt"
    dir_.write_file("DATA.txt", "x");
    dir_.make_dir("FA00001.TXT");  // a directory is no text file
    ASSERT_EQ(symlink("data.txt", in("linked.src").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", in("Dangling.src").c_str()), 0);
    ASSERT_EQ(symlink("Sub", in("Alias").c_str()), 0);
  }
  std::string in(const std::string& rel) const { return dir_.path() + "/" + rel; }
  TempDir dir_;
};

const char* const kNames[] = {
    "data.txt",         "DATA.TXT",     "Data.Txt",     "FA00001.TXT",       "fa00001.txt",
    "FA00002.TXT",      "LINKED.SRC",   "dangling.src", "SUB\\NOTES.TXT",    "sub/./notes.txt",
    "ALIAS\\NOTES.TXT", "NODIR\\X.TXT", "SUB\\NEW.TXT", "sub\\..\\DATA.TXT",
};

TEST_F(ListingTest, AnswersAsTheHostDoes) {
  for (const char* name : kNames) {
    const std::string plain = resolve_name(in(name));
    const bool plain_exists = file_exists(in(name));
    platform::DirectoryListingScope scope;
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(resolve_name(in(name)), plain) << name;
      EXPECT_EQ(file_exists(in(name)), plain_exists) << name;
    }
  }
  EXPECT_FALSE(file_exists(in("FA00001.TXT")));
  EXPECT_TRUE(file_exists(in("LINKED.SRC")));
  EXPECT_FALSE(file_exists(in("dangling.src")));
}

// Within a scope a name that the listing does not show is not looked for on
// the host: a file made behind the program's back stays unseen until the
// listings are forgotten (as at every key wait).
TEST_F(ListingTest, NamesNotListedAreNotLookedFor) {
  platform::DirectoryListingScope scope;
  EXPECT_FALSE(file_exists(in("LATE.TXT")));
  dir_.write_file("LATE.TXT", "x");
  EXPECT_FALSE(file_exists(in("LATE.TXT")));
  platform::forget_directory_listings();
  EXPECT_TRUE(file_exists(in("LATE.TXT")));
}

// A file the program makes is seen at once, under every spelling of its
// directory: "Sub", "Sub/." and the link "Alias" are one directory.
TEST_F(ListingTest, FilesMadeByTheProgramAreSeenUnderEverySpelling) {
  platform::DirectoryListingScope scope;
  EXPECT_FALSE(file_exists(in("sub\\MADE.TXT")));
  platform::File made;
  ASSERT_TRUE(made.open_host(in("Alias/MADE.TXT"), platform::OpenMode::Write));
  made.close();
  for (const char* dir : {"sub\\", "SUB\\./", "ALIAS\\"}) {
    EXPECT_TRUE(file_exists(in(std::string(dir) + "made.txt"))) << dir;
  }
  EXPECT_EQ(resolve_name(in("sub\\made.txt")), in("Sub/MADE.TXT"));
}

// Names that follow one another in a scope, from the same directory under
// other spellings and from other directories, resolve as each would alone.
TEST_F(ListingTest, NamesInARunResolveAsEachAlone) {
  std::vector<std::string> plain;
  std::vector<bool> plain_exists;
  for (const char* name : kNames) {
    plain.push_back(resolve_name(in(name)));
    plain_exists.push_back(file_exists(in(name)));
  }
  platform::DirectoryListingScope scope;
  for (int twice = 0; twice < 2; ++twice) {
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(resolve_name(in(kNames[i])), plain[i]) << kNames[i];
      EXPECT_EQ(file_exists(in(kNames[i])), plain_exists[i]) << kNames[i];
    }
  }
  EXPECT_EQ(resolve_name(in("sub\\NOTES.TXT")), in("Sub/Notes.txt"));
  EXPECT_EQ(resolve_name(in("SUB/notes.txt")), in("Sub/Notes.txt"));
  EXPECT_EQ(resolve_name(in("Sub\\OTHER.TXT")), in("Sub/OTHER.TXT"));
}

// A directory part resolved once is worked out again when it may have
// changed: after the program made an entry of that name, and after a key
// wait, when one made behind the program's back is seen.
TEST_F(ListingTest, DirectoryPartsFollowWhatWasMade) {
  platform::DirectoryListingScope scope;
  EXPECT_EQ(resolve_name(in("made\\X.TXT")), in("made/X.TXT"));
  platform::File made;
  ASSERT_TRUE(made.open_host(in("MADE"), platform::OpenMode::Write));
  made.close();
  EXPECT_EQ(resolve_name(in("made\\X.TXT")), in("MADE/X.TXT"));

  EXPECT_EQ(resolve_name(in("LATE\\A.TXT")), in("LATE/A.TXT"));
  dir_.make_dir("Late");
  dir_.write_file("Late/a.txt", "x");
  EXPECT_EQ(resolve_name(in("LATE\\A.TXT")), in("LATE/A.TXT"));
  platform::forget_directory_listings();
  EXPECT_EQ(resolve_name(in("LATE\\A.TXT")), in("Late/a.txt"));
  EXPECT_TRUE(file_exists(in("late/A.txt")));
}

}  // namespace
