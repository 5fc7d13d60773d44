// The TagTable (rows, order, marks, lookup) and the checks and value readers
// that the handlers share.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "decoder/reader.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/tag_table.h"
#include "decoder_fixture_util.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::find_tag;
using decoder::kTagTable;
using decoder::TagRow;

constexpr const char* kExpectedOrder[] = {
    "INDI", "FAM",  "SOUR", "TITL", "NAME", "BIRT", "DEAT", "CHR",  "BURI", "DATE", "BAPL", "ENDL",
    "ADOP", "BIC",  "SEX",  "PLAC", "TEMP", "FAMS", "FAMC", "MARR", "HUSB", "WIFE", "CHIL", "HEAD",
    "DEST", "TRLR", "SLGS", "SLGC", "DIV",  "MOTH", "FATH", "SUBM", "ADDR", "PHON", "FILE", "CONT",
    "COMM", "REFN", "STAL", "NUMB", "CHAR", "ANUL", "BAPM", "BARM", "BASM", "CENS", "FCOM", "DIVF",
    "EMPL", "ENGA", "GRAD", "IMMI", "MARB", "MARC", "MARL", "PROB", "PASL", "LVG",  "RESI", "RETI",
    "MARS", "CHAN", "FOST", "ILLE", "STIL", "QUAY", "ATTR", "ANCI", "DESI", "OCCU", "AUTH", "REPO",
    "PUBL", "SERS", "CALN", "ABBR", "TEXT", "NOTE", "CONF"};

const TagRow& row_of(const char* tag) {
  for (const TagRow& row : kTagTable) {
    if (std::strcmp(row.tag, tag) == 0) return row;
  }
  throw std::runtime_error(std::string("no row ") + tag);
}

TEST(TagTable, RowsInOrderWithTheirMarksAndHandlers) {
  static_assert(decoder::kTagCount == 79, "79 rows");
  ASSERT_EQ(sizeof kExpectedOrder / sizeof kExpectedOrder[0], 79u);
  const std::set<std::string> marked = {"MARR", "SLGS", "DIV",  "ANUL", "CENS", "DIVF",
                                        "ENGA", "MARB", "MARC", "MARL", "MARS", "ATTR"};
  std::set<decoder::TagHandler> handlers;
  for (int i = 0; i < decoder::kTagCount; ++i) {
    const TagRow& row = kTagTable[i];
    EXPECT_STREQ(row.tag, kExpectedOrder[i]) << "row " << i + 1;
    EXPECT_EQ(row.makes_marriage, marked.count(row.tag) ? 1 : 0) << row.tag;
    for (size_t j = std::strlen(row.tag); j < sizeof row.tag; ++j) EXPECT_EQ(row.tag[j], '\0');
    ASSERT_NE(row.handler, nullptr) << row.tag;
    handlers.insert(row.handler);
  }
  // PLAC/TEMP and BARM/BASM share a handler; every other row has its own.
  EXPECT_EQ(handlers.size(), 77u);
  EXPECT_EQ(row_of("TEMP").handler, row_of("PLAC").handler);
  EXPECT_EQ(row_of("BASM").handler, row_of("BARM").handler);
}

TEST(TagTable, FindTagComparesAtMostFourCharacters) {
  struct Case {
    const char* line_tag;
    const char* row;  // null: no row
  };
  const Case cases[] = {
      {"BIRTH", "BIRT"},   {"BIRTHPL", "BIRT"}, {"MARRIAG", "MARR"}, {"PLACE", "PLAC"},
      {"INDIVID", "INDI"}, {"FAMS", "FAMS"},    {"FAMC", "FAMC"},    {"FAM", "FAM"},
      {"SEX", "SEX"},      {"DIV", "DIV"},      {"DIVF", "DIVF"},    {"LVG", "LVG"},
      {"SEXX", nullptr},   {"FAMX", nullptr},   {"CHRI", nullptr},   {"BIR", nullptr},
      {"birt", nullptr},   {"", nullptr},       {"MISC", nullptr},   {"TYPE", nullptr},
      {"SUBN", nullptr},
  };
  for (const Case& c : cases) {
    const TagRow* row = find_tag(c.line_tag);
    if (c.row == nullptr) {
      EXPECT_EQ(row, nullptr) << c.line_tag;
    } else {
      ASSERT_NE(row, nullptr) << c.line_tag;
      EXPECT_STREQ(row->tag, c.row) << c.line_tag;
    }
  }
  EXPECT_EQ(find_tag(nullptr), nullptr);
}

// The lookup goes through an index; it must give what the table scan over
// four characters gives, for every prefix and extension of every row tag and
// for tags made of the same letters.
TEST(TagTable, IndexedLookupEqualsTheScan) {
  auto scan = [](const std::string& tag) -> const TagRow* {
    for (const TagRow& row : kTagTable) {
      if (std::strncmp(row.tag, tag.c_str(), 4) == 0) return &row;
    }
    return nullptr;
  };
  std::vector<std::string> tags = {""};
  for (const TagRow& row : kTagTable) {
    std::string t = row.tag;
    for (size_t n = 1; n <= t.size(); ++n) tags.push_back(t.substr(0, n));
    for (const char* tail : {"S", "X", "HH", "ABC"}) tags.push_back(t + tail);
    for (size_t i = 0; i < t.size(); ++i) {
      std::string u = t;
      u[i] = static_cast<char>(u[i] + 1);
      tags.push_back(u);
    }
  }
  unsigned found = 0;
  for (const std::string& tag : tags) {
    EXPECT_EQ(find_tag(tag.c_str()), scan(tag)) << tag;
    if (scan(tag) != nullptr) ++found;
  }
  EXPECT_GT(found, 300u);
}

TEST(TagTable, MarriageTagsMatchLikeTheLookup) {
  for (const char* tag : {"MARR", "MARRIAG", "SLGS", "DIV", "ANUL", "CENSUS", "DIVF", "ENGA",
                          "MARB", "MARC", "MARL", "MARS", "ATTR", "ATTRIBU"}) {
    EXPECT_TRUE(decoder::tag_makes_marriage(tag)) << tag;
  }
  for (const char* tag : {"FAM", "HUSB", "WIFE", "CHIL", "DIVX", "SLGC", "MAR", "BIRT", ""}) {
    EXPECT_FALSE(decoder::tag_makes_marriage(tag)) << tag;
  }
}

// The checks, each on the first line of a small file after its head is read.
class Checks : public ::testing::Test {
 protected:
  void line(const std::string& ged, decoder::LevelEntry parent = decoder::LevelEntry()) {
    f.open(ged);
    ASSERT_NE(decoder::read_line(f.d()), decoder::LineResult::EndOfInput);
    if (f.d().line.level > 0) {
      ASSERT_TRUE(f.d().levels.store(f.d().line.level - 1, parent));
    }
  }
  DecoderFixture f;
};

TEST_F(Checks, LevelZeroAndParentKind) {
  line("0 NAME x\n0 TRLR\n");
  EXPECT_FALSE(decoder::not_level_zero(f.d()));
  EXPECT_FALSE(decoder::parent_is(f.d(), ContextKind::None));
  EXPECT_EQ(f.out(),
            "1: Msg: 510: Tag may not be at level 0: NAME \n"
            "1: Msg: 510: Tag may not be at level 0: NAME \n");

  DecoderFixture g;
  g.open("0 @I1@ INDI\n1 DATE x\n0 TRLR\n");
  decoder::read_line(g.d());
  g.d().pending = {ContextKind::Individual, 3, 0};
  decoder::store_level(g.d());
  decoder::skip_rest_of_line(g.d());
  decoder::read_line(g.d());
  EXPECT_TRUE(decoder::not_level_zero(g.d()));
  EXPECT_TRUE(decoder::parent_is(g.d(), ContextKind::Individual));
  EXPECT_EQ(g.out(), "");
  EXPECT_FALSE(decoder::parent_is(g.d(), ContextKind::Family));
  EXPECT_EQ(g.out(), "2: Msg: 511: Tag subordinated to inappropriate item: DATE \n");
}

TEST_F(Checks, ExpectNoValueCountsOnlyPrintableAscii) {
  struct Case {
    std::string ged;
    bool reported;
  };
  const Case cases[] = {
      {"1 CHIL\n", false},      {"1 CHIL    \n", false}, {"1 CHIL x\n", true},
      {"1 CHIL @@\n", false},   {"1 CHIL   ~\n", true},  {"1 CHIL \xB5\n", false},
      {"1 CHIL  \t \n", false}, {"1 CHIL !", true},
  };
  for (const Case& c : cases) {
    DecoderFixture g;
    g.open(c.ged + "\n0 TRLR\n");
    decoder::read_line(g.d());
    decoder::expect_no_value(g.d());
    EXPECT_EQ(g.out(), c.reported ? "1: Msg: 300: No-value tag with value (ignored): CHIL \n" : "")
        << c.ged;
    // The whole line is read.
    EXPECT_TRUE(value_chars(g.d()).empty());
  }
}

TEST_F(Checks, ReadPointer) {
  struct Case {
    std::string value;
    std::string id;
    std::string left;
  };
  const Case cases[] = {
      {"@I1@", "I1", ""},
      {"  x @F12@ rest", "F12", " rest"},
      {"@I152733931767@ z", "I152733931767", " z"},                        // kept whole
      {"@" + std::string(300, 'P') + "@ z", std::string(255, 'P'), " z"},  // cut to the limit
      {"@I7", "I7", ""},                                                   // the line's end ends it
      {"no pointer", "", ""},
      {"", "", ""},
      {"@@ @I1@ x", "I1", " x"},  // a doubled '@' is no '@'
      {"@@I1@ x", " x", ""},
      {"@a b@", "a b", ""},
  };
  for (const Case& c : cases) {
    DecoderFixture g;
    g.open("1 HUSB " + c.value + "\n0 TRLR\n");
    decoder::read_line(g.d());
    EXPECT_EQ(decoder::read_pointer(g.d()), c.id) << c.value;
    std::string left;
    for (uint16_t ch : value_chars(g.d())) left += static_cast<char>(ch);
    EXPECT_EQ(left, c.left) << c.value;
  }
}

TEST_F(Checks, EchoValueAndPointerTest) {
  line("1 DEST ab@@cd  e\n0 TRLR\n");
  EXPECT_FALSE(decoder::value_is_pointer(f.d()));
  decoder::echo_value(f.d(), "Destination: ");
  EXPECT_EQ(f.out(), "Destination: ab@cd  e\n");

  DecoderFixture g;
  g.open("1 FAMS @F1@\n1 NOTE @@F1\n1 NOTE\n0 TRLR\n");
  decoder::read_line(g.d());
  EXPECT_TRUE(decoder::value_is_pointer(g.d()));
  EXPECT_TRUE(decoder::value_is_pointer(g.d()));  // nothing consumed
  EXPECT_EQ(decoder::read_pointer(g.d()), "F1");
  decoder::skip_rest_of_line(g.d());
  decoder::read_line(g.d());
  EXPECT_FALSE(decoder::value_is_pointer(g.d()));
  decoder::skip_rest_of_line(g.d());
  decoder::read_line(g.d());
  EXPECT_FALSE(decoder::value_is_pointer(g.d()));
}

}  // namespace
}  // namespace decoder_test
