// The numbered message table: numbers in order and matching their texts, a
// few texts pinned byte for byte, and no numbered text written anywhere else
// in the decoder's sources.
#include "decoder/message_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace decoder_test {
namespace {

using decoder::msg::kCount;
using decoder::msg::kMessages;
using decoder::msg::Message;

TEST(MessageTable, NumbersAscendAndEachTextBeginsWithItsOwnNumber) {
  std::set<unsigned> seen;
  unsigned previous = 0;
  for (unsigned i = 0; i < kCount; ++i) {
    const Message& m = kMessages[i];
    SCOPED_TRACE(m.text);
    EXPECT_TRUE(seen.insert(m.number).second) << "number " << m.number << " twice";
    if (i > 0) {
      EXPECT_GT(m.number, previous) << "out of order after " << previous;
    }
    previous = m.number;

    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03u: ", m.number);
    EXPECT_EQ(std::string(m.text).substr(0, 5), prefix);
    EXPECT_GT(std::strlen(m.text), 5u) << "a number without a text";
    ASSERT_NE(m.raised_in, nullptr);
    EXPECT_GT(std::strlen(m.raised_in), 0u) << "no raising site named";
  }
  EXPECT_EQ(seen.size(), 67u);
}

// Texts whose odd spelling, missing full stop or trailing colon a tidy-up
// could lose; the console shows them exactly so.
TEST(MessageTable, TextsKeepTheirExactSpelling) {
  struct Case {
    decoder::msg::Id id;
    const char* text;
  };
  const Case cases[] = {
      {decoder::msg::kIdentifierNotAllowed, "005: Tag can't have Cross Reference Identifer:"},
      {decoder::msg::kExtraCharacters, "010: Extra characters on line (ignored). tag:"},
      {decoder::msg::kNullFootnotes, "012: Warning!"},
      {decoder::msg::kNoLevel, "203: Can't find level on line"},
      {decoder::msg::kCantAppend, "204: Can't create/append"},
      {decoder::msg::kImproperDate, "310: Improper date (code sure = 0), Tag:"},
      {decoder::msg::kNameTooLong, "321: Name/Title too long -- Truncated."},
      {decoder::msg::kFootnoteTooManyTokens, "360: Footnote has too many tokens - truncated"},
      {decoder::msg::kFootnoteAppendTooLong, "361: Footnote string too long - truncated."},
      {decoder::msg::kNonIbmpc, "505: Non-IBMPC Character"},
  };
  for (const Case& c : cases) EXPECT_STREQ(decoder::msg::text(c.id), c.text);
}

// The same text under several numbers stays one entry per number.
TEST(MessageTable, SharedTextsAreSeparateEntries) {
  struct Group {
    const char* text;
    std::vector<unsigned> numbers;
  };
  const Group groups[] = {
      {"Event type conflict -- data for this event ignored:", {319, 320, 322, 337, 352, 354, 357}},
      {"Marriage event on non-married. Tag:", {332, 338, 356}},
      {"Footnote string too long - truncated.", {358, 359, 361, 362}},
      {"Tag subordinated to inappropriate event:", {330, 331}},
      {"Tag subordinated to inappropriate item:", {323, 511}},
      {"Unreferenced pointer:", {313, 348}},
  };
  for (const Group& g : groups) {
    std::vector<unsigned> found;
    for (const Message& m : kMessages) {
      if (std::strcmp(m.text + 5, g.text) == 0) found.push_back(m.number);
    }
    EXPECT_EQ(found, g.numbers) << g.text;
  }
}

// Every line of the decoder's product sources that holds a numbered message
// literal ("NNN: ...), comments included.
std::vector<std::string> numbered_literals(const std::filesystem::path& file) {
  static const std::regex kLiteral("\"[0-9]{3}: ");
  std::vector<std::string> hits;
  std::ifstream in(file);
  std::string line;
  for (unsigned n = 1; std::getline(in, line); ++n) {
    if (std::regex_search(line, kLiteral)) hits.push_back(file.string() + ":" + std::to_string(n));
  }
  return hits;
}

TEST(MessageTable, NoNumberedTextOutsideTheTable) {
  const std::filesystem::path root = std::filesystem::path(ORV_SOURCE_DIR) / "decoder";
  const std::filesystem::path table = root / "message_table.h";
  ASSERT_TRUE(std::filesystem::exists(table));
  // The scan sees the table's own literals, so it would see a stray one.
  EXPECT_EQ(numbered_literals(table).size(), static_cast<size_t>(kCount));

  std::vector<std::string> stray;
  unsigned scanned = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::filesystem::path& p = entry.path();
    if (!entry.is_regular_file() || p == table) continue;
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    ++scanned;
    for (const std::string& hit : numbered_literals(p)) stray.push_back(hit);
  }
  EXPECT_GT(scanned, 40u) << "the decoder's sources were not found";
  EXPECT_TRUE(stray.empty()) << "numbered message written outside the table: "
                             << ::testing::PrintToString(stray);
}

}  // namespace
}  // namespace decoder_test
