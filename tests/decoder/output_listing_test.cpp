// The cross reference listing: its exact bytes for a small file, the flag
// sections, and a listing that cannot be created.
#include <gtest/gtest.h>

#include "decoder/messages.h"
#include "decoder/passes.h"
#include "recstore/dbfile.h"
#include "source_run_util.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

// "\n" as the file has it.
std::string crlf(const std::string& text) {
  // The expected texts are written with a bare "\n" for legibility, and each one gets its "\r"
  // here, so a file with the wrong line ends fails the comparison.
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The heading stands four times with nine blanks between. An entry is as wide as the heading, 8
// for the label and 5 for the number, so 22 columns lead from one entry to the next.
std::string block(const char* kind, unsigned count, const char* heading) {
  std::string h = heading;
  return "\n\n                    Contents of cross " + std::string(kind) + " ref table (" +
         std::to_string(count) + " items)\n" + h + "         " + h + "         " + h + "         " +
         h + "\n";
}

const char* const kIndi = "LABEL     REC";
const char* const kFam = "LABEL    ITEM";
const std::string kFamilyHeading =
    "\n\n                                   Family list\n"
    "  FAM  ITEM   REC  HUSB  WIFE         FAM  ITEM   REC  HUSB  WIFE\n\n";

TEST_F(SourceRun, ListingOfASmallFile) {
  run("0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n0 @LONGNAME@ INDI\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n0 @F2@ FAM\n0 @F3@ FAM\n1 WIFE @I4@\n"
      "0 @S1@ SOUR x\n0 @T1@ TITL y\n0 @U1@ SUBM\n0 TRLR\n");
  decoder::write_cross_reference_listing(d());
  // Four entries fill a line, so LONGNAME, the fifth, starts a new one. The last entry of a full
  // line is followed by the line end alone, while a line left short keeps its nine blanks and is
  // ended by the next heading. In the family list, two to a line, F1 has a MARR and shows REC 1
  // with husband 1 and wife 2; F3 has only a wife, so its REC and HUSB are 0.
  EXPECT_EQ(file("T.CRF"),
            crlf(block("INDI", 5, kIndi) +
                 "I1          1         I2          2         I3          3         I4          4\n"
                 "LONGNAME    5         " +
                 block("FAM", 3, kFam) +
                 "F1          0         F2          1         F3          2         " +
                 block("SOUR", 1, kIndi) + "S1          1         " + block("TITL", 1, kIndi) +
                 "T1          6         " + block("SUBM", 1, kIndi) + "U1          0         " +
                 kFamilyHeading +
                 "    1     0     1     1     2       "
                 "    2     1     0     0     0\n"
                 "    3     2     0     0     4       "));
}

TEST_F(SourceRun, ListingOfLongIdentifiers) {
  // A kind with an identifier longer than 8 characters gets a label column
  // as wide as its longest one and a blank; the other kinds keep theirs.
  run("0 HEAD\n0 @I152733931767@ INDI\n0 @I1@ INDI\n0 @I1527339317670@ INDI\n0 @F1@ FAM\n"
      "0 TRLR\n");
  decoder::write_cross_reference_listing(d());
  // The longest identifier, I1527339317670, has 14 characters. With one blank the label column is
  // 15 wide, and the number takes the other 5.
  const std::string heading = "LABEL            REC";  // 15 + 5 columns
  const std::string indi = crlf(
      "\n\n                    Contents of cross INDI ref table (3 items)\n" + heading +
      "         " + heading + "         " + heading + "         " + heading + "\n" +
      "I152733931767      1         I1                 2         I1527339317670     3         " +
      block("FAM", 1, kFam) + "F1          0         ");
  // Only the start of the file is compared, up to the FAM block, whose short label keeps the usual
  // width.
  EXPECT_EQ(file("T.CRF").substr(0, indi.size()), indi);
}

TEST_F(SourceRun, FlagSections) {
  // With no label defined the sections are left out; the labels show up to
  // six characters, without their '$' fill.
  run("0 HEAD\n0 TRLR\n");
  decoder::write_cross_reference_listing(d());
  EXPECT_EQ(file("T.CRF").find("Flags"), std::string::npos);

  recstore::set_flag_name(d().store.header(), 0, "Adopted");
  recstore::set_flag_name(d().store.header(), 1, "Twin");
  // set_flag_name is given the header alone, so the decoder's own count has to be set by hand to
  // match the two names.
  d().individual_flag_count = 2;
  decoder::write_cross_reference_listing(d());
  std::string listing = file("T.CRF");
  // Adopted is cut to six letters. The marriage heading appears although no marriage flag is
  // defined, since one individual flag is enough to bring in both sections.
  const std::string flags =
      crlf("\n\nIndividual Flags\n\n     Adopte\n     Twin\n\n\nMarriage Flags\n\n");
  // A listing shorter than the expected tail would make the subtraction below wrap round, so the
  // test ends here in that case.
  ASSERT_GE(listing.size(), flags.size());
  EXPECT_EQ(listing.substr(listing.size() - flags.size()), flags);

  // Slot 9 is listed as the first marriage flag, whereas slots 0 and 1 above were individual ones.
  recstore::set_flag_name(d().store.header(), 9, "Civil");
  d().marriage_flag_count = 1;
  decoder::write_cross_reference_listing(d());
  listing = file("T.CRF");
  // The last 12 bytes are five blanks, the five letters of Civil and the two of the line end.
  EXPECT_EQ(listing.substr(listing.size() - 12), crlf("     Civil\n"));
}

TEST_F(SourceRun, AListingThatCannotBeCreatedStops) {
  run("0 HEAD\n0 TRLR\n");
  // The name is changed only after the run, so it is the listing that meets the missing directory.
  // Its name is the output name with .CRF in place of .EDB, as the message shows.
  d().output_name = f.dir() + "/NO/SUCH/T.EDB";
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::write_cross_reference_listing(d()); }),
            "fatal 4");
  EXPECT_EQ(out(), "2: FATAL -- Can't create " + f.dir() + "/NO/SUCH/T.CRF \n");
}

}  // namespace
}  // namespace decoder_test
