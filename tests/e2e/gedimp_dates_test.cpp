// Dates through gedimp and gedexp: which files are read as old style (double
// dates up to 1752) and which as today's (every date as given), the year the
// database header records for gedexp, and calendar escapes on DATE lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process_e2e_util.h"

namespace e2e {
namespace {

struct DatesCase {
  const char* what;
  std::vector<std::string> dates;  // one birth each, in this order
  std::vector<std::string> options;
  unsigned header_year;               // the database header's double-date year
  std::vector<std::string> expected;  // gedexp's DATE values, in order
  const char* messages;               // gedimp's numbered messages, counted
};

const DatesCase kCases[] = {
    {"plain dates of the double-date period and no second year: a file of today",
     {"10 FEB 1700", "1740", "24 MAR 1741"},
     {},
     0,
     {"10 FEB 1700", "1740", "24 MAR 1741"},
     ""},
    {"one second year: old style, the plain date doubted as before",
     {"10 FEB 1699/00", "10 FEB 1700", "1740"},
     {},
     1752,
     {"10 FEB 1699/1700", "10 FEB 1699/1700", "1739/1740"},
     "310 x1"},
    {"the second year after the plain date: old style all the same",
     {"10 FEB 1700", "1740", "10 FEB 1699/00"},
     {},
     1752,
     {"10 FEB 1699/1700", "1739/1740", "10 FEB 1699/1700"},
     "310 x1"},
    {"no date of those days: as before",
     {"1740", "5 MAY 1700"},
     {},
     1752,
     {"1739/1740", "5 MAY 1700"},
     ""},
    {"/D decides alone, and the header records it",
     {"10 FEB 1700", "10 FEB 1790"},
     {"/D1800"},
     1800,
     {"10 FEB 1699/1700", "10 FEB 1789/1790"},
     "310 x2"},
    {"/D without digits: no double dates",
     {"10 FEB 1699/1700", "1740"},
     {"/D"},
     0,
     {"10 FEB 1700", "1740"},
     "310 x1"},
    {"a Julian escape in a file of today: the Gregorian day",
     {"@#DJULIAN@ 12 AUG 1700", "2 JAN 1701"},
     {},
     0,
     {"23 AUG 1700", "2 JAN 1701"},
     "308 x1"},
};

class GedimpDates : public ::testing::TestWithParam<DatesCase> {
 protected:
  Scratch scratch_;
};

TEST_P(GedimpDates, HeaderAndDatesWrittenBack) {
  const DatesCase& c = GetParam();
  std::string ged = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ann /Lee/\n";
  for (size_t k = 0; k < c.dates.size(); ++k) {
    // Three events in slots 0, 1 and 2, written in that order.
    static const char* const kEvents[] = {"BIRT", "BURI", "CHR"};
    ged += std::string("1 ") + kEvents[k] + "\n2 DATE " + c.dates[k] + "\n";
  }
  ged += "0 TRLR\n";
  write_file(scratch_.at("D.GED"), ged);
  std::vector<std::string> args = {"D"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const Result imp = run(gedimp_path(), args, scratch_.path());
  ASSERT_EQ(imp.exit_code, 0) << imp.out;
  EXPECT_EQ(describe_counts(message_counts(imp.out)), c.messages) << imp.out;

  const std::string db = read_file(scratch_.at("D.EDB"));
  ASSERT_GE(db.size(), 8u);
  const unsigned field = static_cast<unsigned char>(db[6]) | static_cast<unsigned char>(db[7]) << 8;
  EXPECT_EQ(field & 0x0FFF, c.header_year);

  const Result exp = run(gedexp_path(), {"D", "OUT"}, scratch_.path());
  ASSERT_EQ(exp.exit_code, 0) << exp.out;
  const std::string out = read_file(scratch_.at("OUT.GED"));
  std::vector<std::string> dates;
  for (size_t at = out.find("\n2 DATE "); at != std::string::npos;
       at = out.find("\n2 DATE ", at + 1)) {
    const size_t from = at + 8;
    dates.push_back(out.substr(from, out.find('\r', from) - from));
  }
  EXPECT_EQ(dates, c.expected) << out;
}

INSTANTIATE_TEST_SUITE_P(Files, GedimpDates, ::testing::ValuesIn(kCases));

TEST(GedimpDateEscapes, OnlyDateLinesTakeACalendarEscape) {
  // On a DATE line the escape names the date's calendar (no 502); on any
  // other line it stays an unrecognised escape, in each pass that reads it.
  Scratch scratch;
  write_file(scratch.at("E.GED"),
             "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n"
             "1 BIRT\n2 DATE @#DJULIAN@ 12 AUG 1700\n"
             "1 NOTE @#DJULIAN@ a note\n"
             "1 DEAT\n2 DATE @#DHEBREW@ 1 TSH 5500\n"
             "0 TRLR\n");
  const Result imp = run(gedimp_path(), {"E"}, scratch.path());
  ASSERT_EQ(imp.exit_code, 0) << imp.out;
  const std::vector<std::string> stored = message_lines(imp.out, "308");
  ASSERT_EQ(stored.size(), 1u) << imp.out;
  EXPECT_EQ(stored[0], "5: Msg: 308: Date form can't be stored, stored instead: 12 AUG 1700 ");
  const std::vector<std::string> nothing = message_lines(imp.out, "309");
  ASSERT_EQ(nothing.size(), 1u) << imp.out;
  EXPECT_EQ(nothing[0].substr(0, 3), "8: ");
  for (const std::string& line : message_lines(imp.out, "502")) {
    EXPECT_EQ(line.substr(0, 3), "6: ") << imp.out;
  }
  EXPECT_FALSE(message_lines(imp.out, "502").empty()) << imp.out;
}

}  // namespace
}  // namespace e2e
