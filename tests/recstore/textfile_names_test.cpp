// Names of files beside the database: the external text files and the
// directory rule they share with SUBDATA.HDR and the header's FILE line.
#include "recstore/textfile_names.h"

#include <gtest/gtest.h>

namespace {

// A name is the directory, at most two characters of the base name, R, the number in five digits,
// a dot and the extension.
struct NameCase {
  const char* database;
  // The rows include 0 and 65535, the ends of the 16-bit range: zeros fill the number to five
  // digits, so 0 gives 00000.
  uint16_t number;
  const char* extension;
  const char* expected;
};

constexpr NameCase kNameCases[] = {
    {"C:\\GEN\\SMITH.EDB", 12, "TXT", "C:\\GEN\\SMR00012.TXT"},
    {"C:\\GEN\\SMITH.EDB", 12, "SRC", "C:\\GEN\\SMR00012.SRC"},
    {"SMITH.EDB", 12, "TXT", "SMR00012.TXT"},
    {"A:FAM.EDB", 7, "SRC", "A:FAR00007.SRC"},
    // '/' separates directories like '\', and the last separator wins.
    {"/home/me/gen/SMITH.EDB", 65535, "TXT", "/home/me/gen/SMR65535.TXT"},
    {"C:\\A/B\\JONES.EDB", 0, "TXT", "C:\\A/B\\JOR00000.TXT"},
    {"D:/X:Y/JONES.EDB", 1, "TXT", "D:/X:Y/JOR00001.TXT"},
    // A one-letter base name stops at its dot: no second dot in the name.
    {"C:\\GEN\\X.EDB", 12, "TXT", "C:\\GEN\\XR00012.TXT"},
    {"X.EDB", 3, "SRC", "XR00003.SRC"},
    {"/tmp/.EDB", 3, "SRC", "/tmp/R00003.SRC"},
    {"AB", 5, "TXT", "ABR00005.TXT"},
};

TEST(TextFileNames, FormedFromDirectoryTwoLettersAndNumber) {
  for (const NameCase& c : kNameCases) {
    EXPECT_EQ(recstore::text_file_name(c.database, c.number, c.extension), c.expected)
        << c.database << " " << c.number;
  }
}

// Both functions stop at the last '/', '\' or drive colon. The position counts from 0, so in
// "C:\OUT.GED" the separator stands at 2 and the base name starts at 3.
TEST(TextFileNames, SiblingAndBaseName) {
  EXPECT_EQ(recstore::sibling_name("C:\\GEN\\SMITH.EDB", "SUBDATA.HDR"), "C:\\GEN\\SUBDATA.HDR");
  EXPECT_EQ(recstore::sibling_name("B:SMITH.EDB", "SUBDATA.HDR"), "B:SUBDATA.HDR");
  EXPECT_EQ(recstore::sibling_name("SMITH.EDB", "SUBDATA.HDR"), "SUBDATA.HDR");
  EXPECT_EQ(recstore::sibling_name("/a/b/SMITH.EDB", "SUBDATA.HDR"), "/a/b/SUBDATA.HDR");
  EXPECT_EQ(recstore::base_name_start("C:\\OUT.GED"), 3u);
  EXPECT_EQ(recstore::base_name_start("C:OUT.GED"), 2u);
  EXPECT_EQ(recstore::base_name_start("OUT.GED"), 0u);
  // With nothing after the separator the result is the text's length, an empty base name.
  EXPECT_EQ(recstore::base_name_start("dir/"), 4u);
}

TEST(TextFileNames, TheStemIsWhatTheNamesBeginWith) {
  // The stem drops a directory but keeps a bare drive prefix, as in "A:SM", and keeps the case of
  // the letters. It may be empty.
  const struct {
    const char* database;
    const char* stem;
  } cases[] = {
      {"C:\\GEN\\SMITH.EDB", "SM"},
      {"/home/me/smythe.edb", "sm"},
      {"X.EDB", "X"},
      {"/tmp/.EDB", ""},
      {"A:SMITH.EDB", "A:SM"},
      {"AB", "AB"},
  };
  for (const auto& c : cases) {
    const std::string stem = recstore::text_file_stem(c.database);
    EXPECT_EQ(stem, c.stem) << c.database;
    // Every text file name of the database is the stem's.
    const std::string name = recstore::text_file_name(c.database, 65535, "SRC");
    // After the stem come R, five digits, the dot and three letters, 10 characters, so the
    // substring starts where the stem does. "C:\GEN\SMR65535.SRC" has 19 characters, and 19 - 2 -
    // 10 = 7 skips "C:\GEN\". An extension of another length would break this sum.
    EXPECT_TRUE(recstore::is_text_file_of_stem(name.substr(name.size() - stem.size() - 10), stem))
        << name;
  }
  EXPECT_TRUE(recstore::same_stem("Sm", "sM"));
  EXPECT_FALSE(recstore::same_stem("SM", "S"));
  // The two high bytes differ only in bit 0x20, as ASCII upper and lower case do, so folding that
  // bit in every byte would make them equal.
  EXPECT_FALSE(recstore::same_stem("S\xE9", "S\xC9")) << "ASCII case only";
}

TEST(TextFileNames, WhichFilesAreTextFilesOfAStem) {
  // Each refused name breaks one part of the pattern: the digit count, a digit, the R, the stem,
  // the extension, the dot or the end. 99999 passes although it exceeds 65535, as only the digits
  // matter.
  const struct {
    const char* file;
    bool of_sm;
  } cases[] = {
      {"SMR00012.TXT", true},  {"smr00012.txt", true},
      {"SmR65535.Src", true},  {"SMR99999.SRC", true},
      {"SMR0001.TXT", false},  {"SMR000012.TXT", false},
      {"SMR0001A.TXT", false}, {"SMX00012.TXT", false},
      {"SNR00012.TXT", false}, {"SMR00012.DOC", false},
      {"SMR00012TXT", false},  {"SMR00012.TXT.BAK", false},
      {"SR00012.TXT", false},  {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recstore::is_text_file_of_stem(c.file, "SM"), c.of_sm) << c.file;
  }
  // The same name is refused above for the stem SM: the R must follow directly after the given
  // stem.
  EXPECT_TRUE(recstore::is_text_file_of_stem("SR00012.TXT", "S"));
  for (const char* database : {"SMITH.EDB", "smythe.edb", "Sm.Edb", ".EDB"}) {
    EXPECT_TRUE(recstore::is_database_file(database)) << database;
  }
  for (const char* other : {"SMITH.EDB.BAK", "SMITH.ED", "EDB", "SMITHEDB"}) {
    EXPECT_FALSE(recstore::is_database_file(other)) << other;
  }
}

}  // namespace
