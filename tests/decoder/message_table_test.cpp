// The message table: numbers in order and matching their texts, fatal rows
// with their severity, a few texts pinned byte for byte, no text of a row
// (and no numbered text) written anywhere else in the decoder's sources,
// every row raised somewhere, and every raising site it names defined.
#include "decoder/message_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace decoder_test {
namespace {

namespace fs = std::filesystem;
namespace msg = decoder::msg;
using decoder::msg::kCount;
using decoder::msg::kMessages;
using decoder::msg::kNumberedCount;
using decoder::msg::Message;
using decoder::msg::Severity;

TEST(MessageTable, NumbersAscendAndEachTextBeginsWithItsOwnNumber) {
  std::set<unsigned> seen;
  unsigned previous = 0;
  for (unsigned i = 0; i < kNumberedCount; ++i) {
    const Message& m = kMessages[i];
    SCOPED_TRACE(m.text);
    EXPECT_TRUE(seen.insert(m.number).second) << "number " << m.number << " twice";
    if (i > 0) {
      EXPECT_GT(m.number, previous) << "out of order after " << previous;
    }
    previous = m.number;
    EXPECT_EQ(m.severity, Severity::kMessage);

    // One text, 312's, has no colon after its number.
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, m.number == 312 ? "%03u " : "%03u: ", m.number);
    EXPECT_EQ(std::string(m.text).substr(0, std::strlen(prefix)), prefix);
    EXPECT_GT(std::strlen(m.text), 5u) << "a number without a text";
    ASSERT_NE(m.raised_in, nullptr);
    EXPECT_GT(std::strlen(m.raised_in), 0u) << "no raising site named";
  }
  EXPECT_EQ(seen.size(), 70u);  // with 326 of a later NAME
}

TEST(MessageTable, FatalTextsFollowWithTheirSeverity) {
  for (unsigned i = kNumberedCount; i < kCount; ++i) {
    const Message& m = kMessages[i];
    SCOPED_TRACE(m.text);
    EXPECT_EQ(m.number, 0u);
    EXPECT_TRUE(m.severity == Severity::kFile || m.severity == Severity::kMemory);
    EXPECT_FALSE(m.text[0] >= '0' && m.text[0] <= '9') << "a fatal text looks numbered";
    ASSERT_NE(m.raised_in, nullptr);
    EXPECT_GT(std::strlen(m.raised_in), 0u) << "no raising site named";
  }
  EXPECT_EQ(kCount - kNumberedCount, 21u);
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
      {decoder::msg::kNonAscii, "503: Non-ASCII Character"},
      {decoder::msg::kSourceNotInTable, "312 Can't find CRI in table"},
  };
  for (const Case& c : cases) EXPECT_STREQ(decoder::msg::text(c.id), c.text);
}

TEST(MessageTable, FatalTextsKeepTheirTextAndSeverity) {
  struct Case {
    const Message& row;
    const char* text;
    Severity severity;
  };
  const Case cases[] = {
      {msg::row(msg::kBadYearOption), "Illegal D or Y parameter in command line.", Severity::kFile},
      {msg::row(msg::kBadSureDefault), "Sure Default option must be 1, 2, or 3", Severity::kFile},
      {msg::row(msg::kCantOpen), "Can't open", Severity::kFile},
      {msg::row(msg::kNoFootnotePointer), "Can't get footnote pointer", Severity::kFile},
      {msg::row(msg::kNoFamilyLine), "Can't find line in family table", Severity::kFile},
      {msg::row(msg::kFamilyTablePastEnd), "Attempt to write past end of family table",
       Severity::kMemory},
      {msg::row(msg::kNoTextListMemory), "No memory for text list", Severity::kMemory},
      {msg::row(msg::kMemoryError), "Memory error", Severity::kMemory},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.row.text, c.text);
    EXPECT_EQ(c.row.severity, c.severity) << c.text;
  }
  const std::string usage = msg::text(msg::kIncompleteCommandLine);
  EXPECT_EQ(usage.rfind("Incomplete command line\n\nUsage: GEDIMP ", 0), 0u) << usage;
  EXPECT_EQ(msg::row(msg::kIncompleteCommandLine).severity, Severity::kFile);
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
    for (unsigned i = 0; i < kNumberedCount; ++i) {
      const Message& m = kMessages[i];
      if (std::strcmp(m.text + 5, g.text) == 0) found.push_back(m.number);
    }
    EXPECT_EQ(found, g.numbers) << g.text;
  }
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The decoder's product sources but the table, by path.
std::vector<std::pair<std::string, std::string>> decoder_sources() {
  const fs::path root = fs::path(ORV_SOURCE_DIR) / "decoder";
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& p = entry.path();
    if (!entry.is_regular_file() || p.filename() == "message_table.h") continue;
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    files.emplace_back(p.string(), read_file(p));
  }
  return files;
}

fs::path table_path() { return fs::path(ORV_SOURCE_DIR) / "decoder" / "message_table.h"; }

// Every line of `text` that holds a numbered message literal ("NNN: ... or
// "NNN ...), comments included.
std::vector<unsigned> numbered_literal_lines(const std::string& text) {
  static const std::regex kLiteral("\"[0-9]{3}[: ]");
  std::vector<unsigned> hits;
  std::istringstream in(text);
  std::string line;
  for (unsigned n = 1; std::getline(in, line); ++n) {
    if (std::regex_search(line, kLiteral)) hits.push_back(n);
  }
  return hits;
}

TEST(MessageTable, NoNumberedTextOutsideTheTable) {
  ASSERT_TRUE(fs::exists(table_path()));
  // The scan sees the table's own literals, 312's included, so it would see
  // a stray one.
  EXPECT_EQ(numbered_literal_lines(read_file(table_path())).size(),
            static_cast<size_t>(kNumberedCount));

  const auto sources = decoder_sources();
  EXPECT_GT(sources.size(), 40u) << "the decoder's sources were not found";
  std::vector<std::string> stray;
  for (const auto& [path, text] : sources) {
    for (unsigned line : numbered_literal_lines(text)) {
      stray.push_back(path + ":" + std::to_string(line));
    }
  }
  EXPECT_TRUE(stray.empty()) << "numbered message written outside the table: "
                             << ::testing::PrintToString(stray);
}

// A row's text written as a literal anywhere else is a second copy that a
// raising site could print instead of the row.
TEST(MessageTable, NoRowTextOutsideTheTable) {
  const auto sources = decoder_sources();
  std::vector<std::string> stray;
  for (const Message& m : kMessages) {
    std::string text = m.text;
    text = text.substr(0, text.find('\n'));  // the usage text's first line
    const std::string literal = "\"" + text + (text.size() == std::strlen(m.text) ? "\"" : "");
    for (const auto& [path, source] : sources) {
      if (source.find(literal) != std::string::npos) stray.push_back(path + ": " + literal);
    }
  }
  EXPECT_TRUE(stray.empty()) << ::testing::PrintToString(stray);
}

// The ids as the table's source names them, in order.
std::vector<std::string> id_names() {
  const std::string table = read_file(table_path());
  std::vector<std::string> names;
  static const std::regex kEnum("enum (Id|Fatal) : uint8_t \\{([^}]*)\\}");
  static const std::regex kName("^\\s*(k\\w+)\\b", std::regex::multiline);
  for (std::sregex_iterator e(table.begin(), table.end(), kEnum), end; e != end; ++e) {
    const std::string body = (*e)[2];
    for (std::sregex_iterator n(body.begin(), body.end(), kName); n != end; ++n) {
      const std::string name = (*n)[1];
      if (name != "kNumberedCount" && name != "kCount") names.push_back(name);
    }
  }
  return names;
}

TEST(MessageTable, EveryRowIsRaised) {
  const std::vector<std::string> names = id_names();
  ASSERT_EQ(names.size(), static_cast<size_t>(kCount));
  const auto sources = decoder_sources();
  std::vector<std::string> unused;
  for (const std::string& name : names) {
    const std::regex use("\\bmsg::" + name + "\\b");
    bool found = false;
    for (const auto& [path, text] : sources) {
      if (path.size() > 4 && path.substr(path.size() - 4) == ".cpp" &&
          text.find(name) != std::string::npos && std::regex_search(text, use)) {
        found = true;
        break;
      }
    }
    if (!found) unused.push_back(name);
  }
  EXPECT_TRUE(unused.empty()) << "rows no source raises: " << ::testing::PrintToString(unused);
}

// The function names of a "raised in" text: the names it lists, and the
// names with an underscore or a digit in its parentheses (the others there
// are tags and words).
std::vector<std::string> raising_functions(const std::string& raised_in) {
  std::vector<std::string> names;
  static const std::regex kWord("[A-Za-z_][A-Za-z0-9_]*");
  int depth = 0;
  size_t i = 0;
  while (i < raised_in.size()) {
    const char c = raised_in[i];
    if (c == '(' || c == ')') {
      depth += c == '(' ? 1 : -1;
      ++i;
      continue;
    }
    std::smatch m;
    const std::string rest = raised_in.substr(i);
    if (std::regex_search(rest, m, kWord, std::regex_constants::match_continuous)) {
      const std::string word = m.str();
      const bool lower = word.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
      if (depth == 0 || (lower && word.find_first_of("_0123456789") != std::string::npos)) {
        names.push_back(word);
      }
      i += word.size();
      continue;
    }
    ++i;
  }
  return names;
}

// A definition at the start of a line: "type name(", "Class::name(" or
// "class Name".
bool defines(const std::string& source, const std::string& name) {
  const std::regex definition("(^|\\n)[^\\s#/][^\\n;]*\\b" + name + "\\s*\\([^;]*?(\\n|\\{)|" +
                              "(^|\\n)(class|struct) " + name + "\\b");
  return std::regex_search(source, definition);
}

TEST(MessageTable, RaisingSitesNameFunctionsThatExist) {
  const auto sources = decoder_sources();
  std::vector<std::string> missing;
  for (const Message& m : kMessages) {
    const std::vector<std::string> names = raising_functions(m.raised_in);
    EXPECT_FALSE(names.empty()) << m.raised_in;
    for (const std::string& name : names) {
      bool found = false;
      for (const auto& [path, text] : sources) {
        if (path.substr(path.size() - 4) != ".cpp" || text.find(name) == std::string::npos)
          continue;
        if (defines(text, name)) found = true;
      }
      if (!found) missing.push_back(std::string(m.text).substr(0, 20) + ": " + name);
    }
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The scanner itself: a function it is told is missing is missing.
TEST(MessageTable, RaisingSiteScanSeesAMissingFunction) {
  EXPECT_EQ(raising_functions("find_or_make_footnote (SOUR)"),
            std::vector<std::string>{"find_or_make_footnote"});
  EXPECT_EQ(raising_functions("look_up_month (parse_date, parse_change_date)"),
            (std::vector<std::string>{"look_up_month", "parse_date", "parse_change_date"}));
  EXPECT_EQ(raising_functions("TextCopy (text-file pass)"), std::vector<std::string>{"TextCopy"});
  const std::string source = "void handle_sour(Decoder& d) {\n}\nvoid other(int);\n";
  EXPECT_TRUE(defines(source, "handle_sour"));
  EXPECT_FALSE(defines(source, "other"));
  EXPECT_FALSE(defines(source, "handle_sou"));
}

}  // namespace
}  // namespace decoder_test
