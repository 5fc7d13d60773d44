// gedimp's outputs besides the database: the cross reference listing (/C)
// and the external text files, as a whole run writes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "gedimp_run_util.h"

namespace gedimp_test {
namespace {

class GedimpOutput : public ::testing::Test {
 protected:
  void SetUp() override { dir.write_lexicon(); }
  Outcome run(const std::vector<std::string>& args) {
    return run_gedimp(dir.path(), dir.path(), args);
  }
  ScratchDir dir;
};

// The literal is split after \xE2 because a hex escape takes in every hex digit that follows, and
// the e of the word would join it. In ANSEL the accent byte 0xE2 stands before its letter.
const char* const kSmallFile =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE A note\n2 CONT with caf\xE2"
    "e and @@ sign\n"
    "0 @I2@ INDI\n1 SOUR From a diary\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
    "0 TRLR\n";

TEST_F(GedimpOutput, ListingAndTextFilesOfARun) {
  dir.write("family.ged", kSmallFile);
  Outcome r = run({"family", "/c", "/fAdopted"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  const std::string tail = "Numbering Records\nWriting ORVALE III file\nWriting Text Files\n";
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);

  const std::string heading_rec =
      "LABEL     REC         LABEL     REC         LABEL     REC         LABEL     REC\r\n";
  EXPECT_EQ(
      dir.read("FAMILY.CRF"),
      "\r\n\r\n                    Contents of cross INDI ref table (2 items)\r\n" + heading_rec +
          "I1          1         I2          2         "
          "\r\n\r\n                    Contents of cross FAM ref table (1 items)\r\n"
          "LABEL    ITEM         LABEL    ITEM         LABEL    ITEM         LABEL    ITEM\r\n"
          "F1          0         "
          "\r\n\r\n                    Contents of cross SOUR ref table (0 items)\r\n" +
          heading_rec +
          "\r\n\r\n                    Contents of cross TITL ref table (0 items)\r\n" +
          heading_rec +
          "\r\n\r\n                    Contents of cross SUBM ref table (0 items)\r\n" +
          heading_rec +
          "\r\n\r\n                                   Family list\r\n"
          "  FAM  ITEM   REC  HUSB  WIFE         FAM  ITEM   REC  HUSB  WIFE\r\n\r\n"
          "    1     0     1     2     1       "  // the couple has its Marriage
          "\r\n\r\nIndividual Flags\r\n\r\n     Adopte\r\n"
          "\r\n\r\nMarriage Flags\r\n\r\n");

  // Numbering gives the two individuals 1 and 2; the accent is written in
  // code page 437, the doubled at sign as one.
  EXPECT_EQ(dir.read("FAR00001.TXT"), "A note\r\nwith caf\x82 and @ sign\r\n");
  EXPECT_EQ(dir.read("FAR00002.SRC"), "From a diary\r\n");
  EXPECT_FALSE(dir.exists("FAR00001.SRC"));
}

// Every file of the directory but the input and the dictionary, by name.
std::map<std::string, std::string> outputs_in(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "family.ged" && name != "LEXICON.OVL") files[name] = dir.read(name);
  }
  return files;
}

TEST_F(GedimpOutput, RunningTwiceGivesTheFilesOfOneRun) {
  // Two notes of one person: within a run the second follows the first.
  std::string input = kSmallFile;
  input.insert(input.find("0 TRLR"), "0 @I3@ INDI\n1 NOTE one\n1 NOTE two\n");
  dir.write("family.ged", input);
  ASSERT_EQ(run({"family", "/C"}).exit_code, 0);
  const auto once = outputs_in(dir);
  ASSERT_EQ(once.at("FAR00003.TXT"), "one\r\n\r\ntwo\r\n");
  for (int run_no = 2; run_no <= 3; ++run_no) {
    const Outcome r = run({"family", "/C"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(outputs_in(dir), once) << "run " << run_no;
  }
}

TEST_F(GedimpOutput, ANewTreeUnderAnOldNameKeepsNoTextOfTheOldOne) {
  // The new tree: one person with a note, or nobody with any text.
  const char* const new_trees[] = {
      "0 HEAD\n0 @I1@ INDI\n1 NAME Bo /Ek/\n1 NOTE Bo's note\n0 TRLR\n",
      "0 HEAD\n0 @I1@ INDI\n1 NAME Bo /Ek/\n0 TRLR\n",
  };
  // Files beside the database that only look like text files of its stem.
  const char* const others[] = {"FAR0001.TXT", "FAX00001.TXT", "FAR00001.DOC", "FAR0000A.SRC",
                                "FAMILY.TXT"};
  for (const char* tree : new_trees) {
    dir.write("family.ged", kSmallFile);
    ASSERT_EQ(run({"family"}).exit_code, 0);
    ASSERT_TRUE(dir.exists("FAR00002.SRC"));
    // Files of the old tree in any case, and of numbers no one has.
    dir.write("far00007.txt", "old\r\n");
    dir.write("Far65535.Src", "old\r\n");
    for (const char* other : others) dir.write(other, "kept");
    dir.write("family.ged", tree);
    const Outcome r = run({"family"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    std::map<std::string, std::string> expected;
    for (const char* other : others) expected[other] = "kept";
    expected["FAMILY.EDB"] = dir.read("FAMILY.EDB");
    if (dir.exists("FAR00001.TXT")) expected["FAR00001.TXT"] = "Bo's note\r\n";
    EXPECT_EQ(dir.exists("FAR00001.TXT"), std::string(tree).find("NOTE") != std::string::npos);
    EXPECT_EQ(outputs_in(dir), expected) << tree;
    for (const auto& f : expected) std::remove(dir.at(f.first).c_str());
  }
}

TEST_F(GedimpOutput, AnotherDatabaseOfTheSameStemStopsTheRunBeforeAnyWrite) {
  struct Case {
    const char* other;  // a database beside the output, with a text file of it
    bool stops;
  } const cases[] = {
      {"SMYTHE.EDB", true}, {"smythe.edb", true}, {"Sm.Edb", true},          {"SM.X.EDB", true},
      {"S.EDB", false},     {"SN.EDB", false},    {"SMYTHE.EDB.BAK", false},
  };
  dir.write("family.ged", kSmallFile);
  for (const Case& c : cases) {
    dir.write(c.other, "another database");
    dir.write("SMR00001.TXT", "a note of the other database\r\n");
    const Outcome r = run({"family", "smith", "/C"});
    if (c.stops) {
      EXPECT_EQ(r.exit_code, 4) << c.other;
      EXPECT_EQ(r.out,
                "ORVALE III GEDCOM Decoder Version 1.09\n\n0: FATAL -- Choose another output "
                "name or directory: these databases would share their text files SMITH.EDB " +
                    std::string(c.other) + " (SMR*.TXT, SMR*.SRC) \n")
          << c.other;
      EXPECT_EQ(r.err, "");
      std::map<std::string, std::string> untouched = {
          {c.other, "another database"}, {"SMR00001.TXT", "a note of the other database\r\n"}};
      EXPECT_EQ(outputs_in(dir), untouched) << c.other;
    } else {
      EXPECT_EQ(r.exit_code, 0) << c.other << r.out;
      EXPECT_EQ(dir.read("SMR00001.TXT"), "A note\r\nwith caf\x82 and @ sign\r\n") << c.other;
      EXPECT_EQ(dir.read(c.other), "another database");
    }
    for (const auto& f : outputs_in(dir)) std::remove(dir.at(f.first).c_str());
  }
}

TEST_F(GedimpOutput, NoTextsNoTextPhase) {
  dir.write("family.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann\n0 TRLR\n");
  // With no NOTE or SOUR in the input the phase is left out altogether, its console line included.
  Outcome r = run({"family"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.find("Writing Text Files"), std::string::npos);
}

}  // namespace
}  // namespace gedimp_test
