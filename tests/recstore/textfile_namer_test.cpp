// One namer forms the text file names of a database again and again: each
// name is the one formed afresh, whatever came before it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "recstore/textfile_names.h"

namespace {

TEST(TextFileNamer, EveryNameAsFormedAfresh) {
  for (const char* database : {"C:\\GEN\\SMITH.EDB", "X.EDB", "/tmp/.EDB", "AB"}) {
    recstore::TextFileNamer namer(database);
    EXPECT_EQ(namer.database_name(), database);
    // Numbers of every width and both extensions, in no particular order.
    for (const unsigned number : {12u, 65535u, 0u, 7u, 40000u, 999u}) {
      for (const char* extension : {"TXT", "SRC"}) {
        EXPECT_EQ(namer.name(static_cast<uint16_t>(number), extension),
                  recstore::text_file_name(database, static_cast<uint16_t>(number), extension))
            << database << " " << number;
      }
    }
  }
  // The number always has five digits.
  recstore::TextFileNamer namer("C:\\GEN\\SMITH.EDB");
  char expected[32];
  for (unsigned number = 0; number <= 65535; number += 4099) {
    std::snprintf(expected, sizeof expected, "C:\\GEN\\SMR%5.5u.TXT", number);
    EXPECT_EQ(namer.name(static_cast<uint16_t>(number), "TXT"), expected);
  }
}

}  // namespace
