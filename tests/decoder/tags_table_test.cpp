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
using decoder::FamilyRole;
using decoder::find_tag;
using decoder::kTagTable;
using decoder::LineRole;
using decoder::Pass1Take;
using decoder::TagRow;
using decoder::TextRole;
using decoder::XrefKind;

constexpr const char* kExpectedOrder[] = {
    "INDI", "FAM",  "SOUR", "TITL", "NAME", "BIRT", "DEAT", "CHR",  "BURI", "DATE", "BAPL", "ENDL",
    "ADOP", "BIC",  "SEX",  "PLAC", "TEMP", "FAMS", "FAMC", "MARR", "HUSB", "WIFE", "CHIL", "HEAD",
    "DEST", "TRLR", "SLGS", "SLGC", "DIV",  "MOTH", "FATH", "SUBM", "ADDR", "PHON", "FILE", "CONT",
    "COMM", "REFN", "STAL", "NUMB", "CHAR", "ANUL", "BAPM", "BARM", "BASM", "CENS", "FCOM", "DIVF",
    "EMPL", "ENGA", "GRAD", "IMMI", "MARB", "MARC", "MARL", "PROB", "PASL", "LVG",  "RESI", "RETI",
    "MARS", "CHAN", "FOST", "ILLE", "STIL", "QUAY", "ATTR", "ANCI", "DESI", "OCCU", "AUTH", "REPO",
    "PUBL", "SERS", "CALN", "ABBR", "TEXT", "NOTE", "CONF"};

// Compares the whole tag, unlike find_tag, and throws when there is no such row, so callers can
// use the reference without a null check.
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
  // Today's rows follow the 79, make no marriage and have handlers of their
  // own (SNOTE is NOTE, FORM is VERS; today's events share one).
  const char* today[] = {"CONC", "SNOT", "GEDC", "VERS", "FORM", "EVEN", "FACT",
                         "TYPE", "EMIG", "EDUC", "NATU", "CREM", "RELI", "CHRA",
                         "ORDN", "BLES", "WILL", "NATI", "DSCR", "CAST", "IDNO",
                         "NCHI", "NMR",  "PROP", "SSN",  "RIN",  "_FRE", "_MRE"};
  ASSERT_EQ(decoder::kTagRowCount, 79 + 28);
  for (int i = 0; i < decoder::kTagRowCount; ++i) {
    const TagRow& row = kTagTable[i];
    EXPECT_EQ(row.dialect, i < 79 ? decoder::Dialect::Old : decoder::Dialect::Today) << row.tag;
    if (i < 79) continue;
    EXPECT_STREQ(row.tag, today[i - 79]);
    EXPECT_EQ(row.makes_marriage, 0) << row.tag;
    ASSERT_NE(row.handler, nullptr) << row.tag;
  }
  EXPECT_EQ(row_of("SNOT").handler, row_of("NOTE").handler);
  EXPECT_EQ(row_of("FORM").handler, row_of("VERS").handler);
  // The event rows name their kind in at most 12 characters, and only they
  // have an event role (EVEN and FACT take it from TYPE).
  std::set<std::string> names;
  for (const TagRow& row : kTagTable) {
    const bool event =
        row.event == decoder::EventRole::Named || row.event == decoder::EventRole::Typed;
    EXPECT_EQ(event, row.handler == row_of("EVEN").handler) << row.tag;
    if (!event) {
      EXPECT_EQ(row.event_name, nullptr) << row.tag;
      continue;
    }
    ASSERT_NE(row.event_name, nullptr) << row.tag;
    EXPECT_LE(std::strlen(row.event_name), 12u) << row.tag;
    EXPECT_TRUE(names.insert(row.event_name).second) << row.event_name << " twice";
  }
  EXPECT_EQ(row_of("EVEN").event, decoder::EventRole::Typed);
  EXPECT_EQ(row_of("FACT").event, decoder::EventRole::Typed);
  EXPECT_EQ(row_of("TYPE").event, decoder::EventRole::Type);
  EXPECT_EQ(names.size(), 19u);
  EXPECT_EQ(handlers.count(row_of("CONC").handler) + handlers.count(row_of("GEDC").handler) +
                handlers.count(row_of("VERS").handler),
            0u);
}

TEST(TagTable, FindTagComparesAtMostFourCharacters) {
  struct Case {
    const char* line_tag;
    const char* row;  // null: no row
  };
  const Case cases[] = {
      {"BIRTH", "BIRT"},
      {"BIRTHPL", "BIRT"},
      {"MARRIAG", "MARR"},
      {"PLACE", "PLAC"},
      {"INDIVID", "INDI"},
      {"FAMS", "FAMS"},
      {"FAMC", "FAMC"},
      {"FAM", "FAM"},
      {"SEX", "SEX"},
      {"DIV", "DIV"},
      {"DIVF", "DIVF"},
      {"LVG", "LVG"},
      {"SEXX", nullptr},
      {"FAMX", nullptr},
      {"CHRI", nullptr},
      {"BIR", nullptr},
      {"birt", nullptr},
      {"", nullptr},
      {"MISC", nullptr},
      {"TYPE", "TYPE"},
      {"EVENT", "EVEN"},
      {"NMR", "NMR"},
      {"NMRX", nullptr},
      {"SSNO", nullptr},
      {"SUBN", nullptr},
      {"NOTES", "NOTE"},
      {"CONTINU", "CONT"},
      {"CONCAT", "CONC"},
      {"SNOTE", "SNOT"},
      {"GEDC", "GEDC"},
      {"VERS", "VERS"},
      {"FORM", "FORM"},
      // The header's GEDC, VERS and FORM rows take only their own tag.
      {"GEDCOM", nullptr},
      {"VERSION", nullptr},
      {"FORMAT", nullptr},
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

// Every prefix and extension of every row tag, tags made of the same
// letters, and a few more that begin like a row or a kind's name.
std::vector<std::string> tags_near_the_rows() {
  std::vector<std::string> tags = {"",        "FAMX",    "FAMA",  "FAMILY",  "FAMI",   "NOTES",
                                   "SOURCE",  "INDIVID", "TITLE", "SUBMITT", "AUTHOR", "FATHER",
                                   "HUSBAND", "HEADER",  "TRLRX", "CHARACT", "GEDCOM", "SNOTE"};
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
  return tags;
}

// The lookup goes through an index; it must give what the table scan over
// four characters gives (a row that takes only its own tag takes no
// longer one).
TEST(TagTable, IndexedLookupEqualsTheScan) {
  auto scan = [](const std::string& tag) -> const TagRow* {
    for (const TagRow& row : kTagTable) {
      if (std::strncmp(row.tag, tag.c_str(), 4) != 0) continue;
      if (row.takes_longer_tags || tag == row.tag) return &row;
    }
    return nullptr;
  };
  unsigned found = 0;
  for (const std::string& tag : tags_near_the_rows()) {
    EXPECT_EQ(find_tag(tag.c_str()), scan(tag)) << tag;
    if (scan(tag) != nullptr) ++found;
  }
  EXPECT_GT(found, 300u);
}

bool four(const std::string& tag, const char* row) {
  return std::strncmp(tag.c_str(), row, 4) == 0;
}
bool begins(const std::string& tag, const char* prefix) {
  return tag.compare(0, std::strlen(prefix), prefix) == 0;
}

// What the passes did with a line, from its spelling, before the rows said it.
struct SpelledRoles {
  XrefKind identifier[2];  // at level 0, at level 1
  Pass1Take take;
  FamilyRole family;
  bool marriage;
  TextRole text;
  LineRole line;
};

SpelledRoles spelled_roles(const std::string& tag) {
  SpelledRoles r{};
  // Pass 1: an author's, father's or mother's identifier names a person; then
  // the first kind whose name begins the tag; a note's at level 0.
  const std::string named =
      four(tag, "AUTH") || four(tag, "FATH") || four(tag, "MOTH") ? "INDI" : tag;
  const std::pair<XrefKind, const char*> kinds[] = {{XrefKind::Indi, "INDI"},
                                                    {XrefKind::Fam, "FAM"},
                                                    {XrefKind::Sour, "SOUR"},
                                                    {XrefKind::Titl, "TITL"},
                                                    {XrefKind::Subm, "SUBM"}};
  r.identifier[0] = r.identifier[1] = XrefKind::None;
  for (const auto& kind : kinds) {
    if (begins(named, kind.second)) {
      r.identifier[0] = r.identifier[1] = kind.first;
      break;
    }
  }
  if (r.identifier[0] == XrefKind::None && (four(tag, "NOTE") || four(tag, "SNOTE"))) {
    r.identifier[0] = XrefKind::Note;
  }
  r.take = four(tag, "SEX")    ? Pass1Take::Sex
           : four(tag, "LVG")  ? Pass1Take::Living
           : four(tag, "ATTR") ? Pass1Take::FlagLabels
           : tag == "SOUR"     ? Pass1Take::Footnote
           // The lines whose value pass 3 reads as a date, which pass 1 looks
           // at for the double dating of the file.
           : four(tag, "DATE") || four(tag, "BIRT") || four(tag, "DEAT") || four(tag, "BAPL") ||
                   four(tag, "ENDL") || four(tag, "SLGC") || four(tag, "SLGS")
               ? Pass1Take::Date
               : Pass1Take::None;
  // Pass 2 (and the FAM counts of passes 1 and 3).
  r.family = tag == "FAM"    ? FamilyRole::Family
             : tag == "HUSB" ? FamilyRole::Husband
             : tag == "WIFE" ? FamilyRole::Wife
                             : FamilyRole::None;
  for (const char* marked : {"MARR", "SLGS", "DIV", "ANUL", "CENS", "DIVF", "ENGA", "MARB", "MARC",
                             "MARL", "MARS", "ATTR"}) {
    r.marriage = r.marriage || four(tag, marked);
  }
  // Passes 1 and 3 and the text-file pass.
  r.text = four(tag, "CONT")                         ? TextRole::Continues
           : four(tag, "CONC")                       ? TextRole::Joins
           : four(tag, "NOTE") || four(tag, "SNOTE") ? TextRole::Note
                                                     : TextRole::None;
  // The reader, pass 3's first and last lines, the look at the header.
  r.line = tag == "HEAD"   ? LineRole::Head
           : tag == "TRLR" ? LineRole::Trailer
           : tag == "CHAR" ? LineRole::CharSet
           : tag == "GEDC" ? LineRole::Gedcom
           : tag == "VERS" ? LineRole::Version
                           : LineRole::None;
  return r;
}

// Each row gives every pass what it took from the spelling before: for
// every row tag, its prefixes and extensions, and tags without a row.
TEST(TagTable, RowsGiveEachPassWhatItsSpellingGave) {
  unsigned with_roles = 0;
  for (const std::string& tag : tags_near_the_rows()) {
    const decoder::TagMatch m = decoder::match_tag(tag.c_str());
    const SpelledRoles r = spelled_roles(tag);
    EXPECT_EQ(m.identifier_kind(0), r.identifier[0]) << tag;
    EXPECT_EQ(m.identifier_kind(1), r.identifier[1]) << tag;
    EXPECT_EQ(m.pass1_take(), r.take) << tag;
    EXPECT_EQ(m.family_role(), r.family) << tag;
    EXPECT_EQ(m.makes_marriage(), r.marriage) << tag;
    EXPECT_EQ(m.text_role(), r.text) << tag;
    EXPECT_EQ(m.line_role(), r.line) << tag;
    // Pass 3 dispatches to the handler of the row find_tag gives.
    const TagRow* row = find_tag(tag.c_str());
    EXPECT_EQ(m.handler(), row != nullptr ? row->handler : nullptr) << tag;
    if (m.identifier_kind(0) != XrefKind::None || m.pass1_take() != Pass1Take::None ||
        m.family_role() != FamilyRole::None || m.text_role() != TextRole::None ||
        m.line_role() != LineRole::None) {
      ++with_roles;
    }
  }
  EXPECT_GT(with_roles, 60u);
}

// The reader cuts a tag beginning FAMI to FAM before it looks; a file that
// ends after a line whose tag begins TRL is the last volume.
TEST(TagTable, TheReadersOwnTagRules) {
  struct Case {
    const char* tag;
    const char* cut;
    const char* row;  // null: no row
  };
  const Case cases[] = {
      {"FAMILY", "FAM", "FAM"}, {"FAMI", "FAM", "FAM"},    {"FAM", "FAM", "FAM"},
      {"FAMS", "FAMS", "FAMS"}, {"FAMX", "FAMX", nullptr}, {"FAMIL", "FAM", "FAM"},
      {"TRLR", "TRLR", "TRLR"}, {"", "", nullptr},
  };
  for (const Case& c : cases) {
    char tag[8] = {};
    std::strncpy(tag, c.tag, 7);
    const decoder::TagMatch m = decoder::match_line_tag(tag);
    EXPECT_STREQ(tag, c.cut) << c.tag;
    if (c.row == nullptr) {
      EXPECT_EQ(find_tag(tag), nullptr) << c.tag;
      EXPECT_EQ(m.handler(), nullptr) << c.tag;
    } else {
      EXPECT_EQ(find_tag(tag), m.row) << c.tag;
      EXPECT_STREQ(m.row->tag, c.row) << c.tag;
      EXPECT_TRUE(m.own) << c.tag;
    }
  }
  // FAMX has no row, yet its identifier names a family.
  char famx[8] = "FAMX";
  EXPECT_EQ(decoder::match_line_tag(famx).identifier_kind(1), XrefKind::Fam);
  for (const char* tag : {"TRLR", "TRL", "TRLX", "TRLRS"}) {
    EXPECT_TRUE(decoder::tag_ends_input_volumes(tag)) << tag;
  }
  for (const char* tag : {"TR", "", "TRAILER", "XTRL", "TEXT"}) {
    EXPECT_FALSE(decoder::tag_ends_input_volumes(tag)) << tag;
  }
}

TEST(TagTable, MarriageTagsMatchLikeTheLookup) {
  for (const char* tag : {"MARR", "MARRIAG", "SLGS", "DIV", "ANUL", "CENSUS", "DIVF", "ENGA",
                          "MARB", "MARC", "MARL", "MARS", "ATTR", "ATTRIBU"}) {
    EXPECT_TRUE(decoder::match_tag(tag).makes_marriage()) << tag;
  }
  for (const char* tag : {"FAM", "HUSB", "WIFE", "CHIL", "DIVX", "SLGC", "MAR", "BIRT", "", "CONC",
                          "SNOTE", "GEDC"}) {
    EXPECT_FALSE(decoder::match_tag(tag).makes_marriage()) << tag;
  }
}

// The checks, each on the first line of a small file after its head is read.
class Checks : public ::testing::Test {
 protected:
  // Leaves the reader just behind the line's head, with the value unread for the check under test.
  // A level 0 line has no level above it, so parent is stored for deeper lines. A failed ASSERT
  // leaves this helper, not the calling test.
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
  // Both checks report a level 0 line by themselves, hence the same message twice.
  line("0 NAME x\n0 TRLR\n");
  EXPECT_FALSE(decoder::not_level_zero(f.d()));
  EXPECT_FALSE(decoder::parent_is(f.d(), ContextKind::None));
  EXPECT_EQ(f.out(),
            "1: Msg: 510: Tag may not be at level 0: NAME \n"
            "1: Msg: 510: Tag may not be at level 0: NAME \n");

  DecoderFixture g;
  g.open("0 @I1@ INDI\n1 DATE x\n0 TRLR\n");
  decoder::read_line(g.d());
  // Plays the part of a handler: store_level files pending under level 0, where parent_is looks
  // when DATE arrives at level 1.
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

// The reported edges are '!' and '~'; blanks, a tab, the byte 0xB5 and a doubled '@' are read over
// without a message.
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
  // Must not consume the value, or the echo below would lack its beginning.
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
