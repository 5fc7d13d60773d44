// Input volumes: their names, the prompts for the next disk, the start of a
// pass, and the abort when no key can come.
#include "recstore/volumes.h"

#include <gtest/gtest.h>

#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder_fixture_util.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

const std::string kNext = "Insert `.G00' diskette and press any key...\n";
const std::string kFirst = "Insert `.GED' diskette and press any key...\n";

TEST(Volumes, Names) {
  const std::pair<unsigned, const char*> cases[] = {{0, ".GED"},   {1, ".G00"},    {2, ".G01"},
                                                    {100, ".G99"}, {101, ".G100"}, {1000, ".G999"}};
  for (const auto& c : cases) EXPECT_EQ(recstore::volume_extension(c.first), c.second);
}

TEST(Volumes, FileContinuesOnTheNextVolume) {
  DecoderFixture f;
  f.write("T.G00", "1 CONT b\n");
  f.write("T.G01", "0 TRLR\n");
  f.add_key();
  f.add_key();
  f.open("0 A\n1 NOTE a\n");
  EXPECT_EQ(transcript(f.d()), "0||A|N|/CR\n1||NOTE|H|a/CR\n1||CONT|H|b/CR\n0||TRLR|E\n");
  EXPECT_EQ(f.err(), kNext + "Insert `.G01' diskette and press any key...\n");
  EXPECT_EQ(f.d().input.volume, 2u);
  EXPECT_EQ(f.d().input.name, f.dir() + "/T.G01");

  // The next pass begins with the prompt for the first disk.
  f.add_key();
  f.add_key();
  f.add_key();
  decoder::start_pass(f.d());
  EXPECT_EQ(f.d().line.line_number, 0u);
  EXPECT_EQ(transcript(f.d()), "0||A|N|/CR\n1||NOTE|H|a/CR\n1||CONT|H|b/CR\n0||TRLR|E\n");
  EXPECT_EQ(f.err(), kNext + "Insert `.G01' diskette and press any key...\n" + kFirst + kNext +
                         "Insert `.G01' diskette and press any key...\n");
}

TEST(Volumes, OneVolumeEndingInTheTrailerNeverPrompts) {
  DecoderFixture f;
  f.open("0 A\n0 TRLR\n");
  transcript(f.d());
  decoder::start_pass(f.d());  // back to the start of the same file
  EXPECT_EQ(transcript(f.d()), "0||A|N|/CR\n0||TRLR|E\n");
  EXPECT_EQ(f.err(), "");
}

TEST(Volumes, MissingVolumeIsAskedForAgain) {
  DecoderFixture f;
  f.add_key();
  f.add_key([&f] { f.write("T.G00", "0 TRLR\n"); });  // the disk goes in now
  f.open("0 A\n");
  EXPECT_EQ(transcript(f.d()), "0||A|N|/CR\n0||TRLR|E\n");
  EXPECT_EQ(f.err(), kNext + kNext);
  EXPECT_EQ(f.keys_pressed(), 2);
}

TEST(Volumes, NoKeyTakesTheAbortPath) {
  DecoderFixture f;
  f.open("0 A\n");
  EXPECT_EQ(test_support::how_it_stops([&] { transcript(f.d()); }), "interrupted 2");
  EXPECT_EQ(f.err(), kNext);
}

// An empty input file is a volume without the trailer, too.
TEST(Volumes, EmptyFirstVolumeContinues) {
  DecoderFixture f;
  f.write("T.G00", "0 B\n0 TRLR\n");
  f.add_key();
  f.open("");
  EXPECT_EQ(transcript(f.d()), "0||B|N|/CR\n0||TRLR|E\n");
  EXPECT_EQ(f.err(), kNext);
}

}  // namespace
}  // namespace decoder_test
