// gedimp's outputs besides the database: the cross reference listing (/C)
// and the external text files, as a whole run writes them.
#include <gtest/gtest.h>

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
  // I2 is the husband and I1 the wife, so the family row reads HUSB 2 and WIFE 1. Its REC is 0,
  // since F1 has no marriage tag and /M is not given. The seven letters of the /f name are listed
  // as "Adopte".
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
          "    1     0     0     2     1       "
          "\r\n\r\nIndividual Flags\r\n\r\n     Adopte\r\n"
          "\r\n\r\nMarriage Flags\r\n\r\n");

  // Numbering gives the two individuals 1 and 2; the accent is written in
  // code page 437, the doubled at sign as one.
  EXPECT_EQ(dir.read("FAR00001.TXT"), "A note\r\nwith caf\x82 and @ sign\r\n");
  // The file name is FAR and the individual's number in five digits; notes go to .TXT and sources
  // to .SRC. Ann has no SOUR line, so no .SRC file is made for her.
  EXPECT_EQ(dir.read("FAR00002.SRC"), "From a diary\r\n");
  EXPECT_FALSE(dir.exists("FAR00001.SRC"));
}

TEST_F(GedimpOutput, RunningTwiceDoublesTheTexts) {
  dir.write("family.ged", kSmallFile);
  ASSERT_EQ(run({"family"}).exit_code, 0);
  // The second run adds to the text file left by the first, with an empty line between, instead of
  // replacing it.
  ASSERT_EQ(run({"family"}).exit_code, 0);
  EXPECT_EQ(dir.read("FAR00002.SRC"), "From a diary\r\n\r\nFrom a diary\r\n");
  // Without /c no listing is written.
  EXPECT_FALSE(dir.exists("FAMILY.CRF"));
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
