// Footnote words that gedimp writes come back from gedexp as a text that
// gedimp codes into the same words again.
#include <gtest/gtest.h>

#include <string>

#include "loaded_db_e2e_util.h"
#include "process_e2e_util.h"

namespace e2e {
namespace {

// Two commas in a row make an empty word with the comma mark; numbers,
// Roman numerals, tokens and texts around it keep their classes.
TEST(FootnoteRoundTrip, EmptyWordsAndEveryClassComeBackTheSame) {
  Scratch s;
  write_file(s.at("IN.GED"),
             "0 HEAD\r\n"
             "0 @S1@ SOUR Kirchenbuch,, p. 3,, xiv, XII, register, end\r\n"
             "0 @I1@ INDI\r\n1 NAME Anna /Berg/\r\n1 SOUR @S1@\r\n"
             "0 TRLR\r\n");
  Result first = run(gedimp_path(), {"IN", "A"}, s.path());
  ASSERT_EQ(first.exit_code, 0) << first.out;
  Result back = run(gedexp_path(), {"A", "B"}, s.path());
  ASSERT_EQ(back.exit_code, 0) << back.out;
  const std::string ged = read_file(s.at("B.GED"));
  EXPECT_NE(ged.find("SOUR Kirchenbuch, , p. 3, , xiv, XII, register, end \r\n"), std::string::npos)
      << ged;
  Result again = run(gedimp_path(), {"B", "C"}, s.path());
  ASSERT_EQ(again.exit_code, 0) << again.out;

  LoadedDb a, c;
  std::string error;
  ASSERT_TRUE(a.load(s.at("A.EDB"), &error)) << error;
  ASSERT_TRUE(c.load(s.at("C.EDB"), &error)) << error;
  ASSERT_EQ(a.footnotes.size(), 1u);
  ASSERT_EQ(c.footnotes.size(), 1u);
  ASSERT_EQ(a.footnotes[0].size(), c.footnotes[0].size());
  for (size_t i = 0; i < a.footnotes[0].size(); ++i) {
    EXPECT_EQ(a.footnotes[0][i], c.footnotes[0][i])
        << i << ": " << describe(a.footnotes[0][i]) << " / " << describe(c.footnotes[0][i]);
  }
}

}  // namespace
}  // namespace e2e
