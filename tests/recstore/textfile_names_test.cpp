// Names of files beside the database: the external text files and the
// directory rule they share with SUBDATA.HDR and the header's FILE line.
#include "recstore/textfile_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char* database;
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

TEST(TextFileNames, SiblingAndBaseName) {
  EXPECT_EQ(recstore::sibling_name("C:\\GEN\\SMITH.EDB", "SUBDATA.HDR"), "C:\\GEN\\SUBDATA.HDR");
  EXPECT_EQ(recstore::sibling_name("B:SMITH.EDB", "SUBDATA.HDR"), "B:SUBDATA.HDR");
  EXPECT_EQ(recstore::sibling_name("SMITH.EDB", "SUBDATA.HDR"), "SUBDATA.HDR");
  EXPECT_EQ(recstore::sibling_name("/a/b/SMITH.EDB", "SUBDATA.HDR"), "/a/b/SUBDATA.HDR");
  EXPECT_EQ(recstore::base_name_start("C:\\OUT.GED"), 3u);
  EXPECT_EQ(recstore::base_name_start("C:OUT.GED"), 2u);
  EXPECT_EQ(recstore::base_name_start("OUT.GED"), 0u);
  EXPECT_EQ(recstore::base_name_start("dir/"), 4u);
}

}  // namespace
