// The catalogue of messages: every row of the message table has its advice,
// the catalogue lists each row once in both forms, and it is spliced into
// the man page between its markers alone. (That the committed files are
// current is the ctest message_catalogue_is_current.)
#include "decoder/message_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "decoder/message_advice.h"
#include "decoder/message_table.h"

namespace {

using decoder::msg::kAdvice;
using decoder::msg::kMessages;

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(MessageCatalogue, EveryRowHasItsCauseAndRemedy) {
  for (const auto& m : kMessages) {
    const auto& a = kAdvice[m.id];
    const std::string text = m.text, cause = a.cause, remedy = a.remedy;
    EXPECT_GT(cause.size(), 10u) << text;
    EXPECT_GT(remedy.size(), 10u) << text;
    EXPECT_EQ(cause.back(), '.') << text;
    EXPECT_EQ(remedy.back(), '.') << text;
    EXPECT_NE(cause, remedy) << text;
    // A text that ends with a colon is followed by what it is about.
    if (text.back() == ':') {
      EXPECT_NE(a.about, nullptr) << text;
    }
  }
}

TEST(MessageCatalogue, ListsEveryRowOnceInBothForms) {
  const std::string roff = decoder::catalogue_roff();
  const std::string md = decoder::catalogue_markdown();
  const size_t rows = sizeof kMessages / sizeof kMessages[0];
  EXPECT_EQ(count_of(roff, ".TP\n"), rows);
  EXPECT_EQ(count_of(md, "\n### "), rows);
  EXPECT_EQ(count_of(roff, "What to do: "), rows);
  EXPECT_EQ(count_of(md, "What to do: "), rows);
  // The numbered ones first, in number order, then the fatal ones.
  size_t last = 0;
  for (const auto& m : kMessages) {
    const std::string first_line = std::string(m.text).substr(0, std::string(m.text).find('\n'));
    const size_t at = md.find("\n### " + first_line);
    ASSERT_NE(at, std::string::npos) << first_line;
    EXPECT_GT(at, last) << first_line;
    last = at;
  }
  EXPECT_LT(md.find("## Numbered messages"), md.find("\n### 005"));
  EXPECT_LT(md.find("\n### 511"), md.find("## Fatal messages"));
}

TEST(MessageCatalogue, RoffAndMarkdownEscapes) {
  const std::string roff = decoder::catalogue_roff();
  const std::string md = decoder::catalogue_markdown();
  // 319's text holds "--", 201's advice "_UID".
  EXPECT_NE(roff.find("\"319: Event type conflict \\-\\- data"), std::string::npos);
  EXPECT_EQ(roff.find("conflict --"), std::string::npos);
  EXPECT_NE(md.find("\\_UID"), std::string::npos);
  EXPECT_EQ(md.find(" _UID"), std::string::npos);
  // Fatal texts say their exit code.
  EXPECT_NE(roff.find(".B \"No memory for level table\"\n(exit code 10) Cause: "),
            std::string::npos);
}

TEST(MessageCatalogue, SplicedBetweenTheMarkersAlone) {
  const std::string begin = std::string(decoder::kCatalogueBegin) + "\n";
  const std::string end = std::string(decoder::kCatalogueEnd) + "\n";
  const struct {
    std::string page;
    bool ok;
    std::string result;
  } cases[] = {
      {"a\n" + begin + end + "b\n", true, "a\n" + begin + "NEW\n" + end + "b\n"},
      {"a\n" + begin + "old\nlines\n" + end + "b\n", true, "a\n" + begin + "NEW\n" + end + "b\n"},
      {"a\n" + begin + "old\n", false, ""},
      {"a\n" + end + begin, false, ""},
      {"no markers\n", false, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(decoder::splice_catalogue(c.page, "NEW\n", &out), c.ok) << c.page;
    if (c.ok) {
      EXPECT_EQ(out, c.result) << c.page;
    }
  }
}

}  // namespace
