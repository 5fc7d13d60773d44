// The summary's table counts messages by their id: each row shows the id's
// number and the words of its text, most frequent first, equal counts in
// number order.
#include "decoder/summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace decoder_test {
namespace {

namespace msg = decoder::msg;

std::string printed(const decoder::MessageSummary& summary) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  summary.print(out);
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

TEST(MessageSummary, RowsByIdWithTheirNumberAndWords) {
  decoder::MessageSummary summary;
  // 313 and 348 share their text; 312 has no colon after its number.
  summary.count(msg::kUnreferencedPointer, "@X1@", 40);
  summary.count(msg::kUnreferencedSource, "@S9@", 12);
  summary.count(msg::kUnreferencedSource, "@S8@", 7);
  summary.count(msg::kSourceNotInTable, nullptr, 30);
  summary.count(msg::kUnidentifiedTag, "_B", 9);
  summary.count(msg::kUnidentifiedTag, "_A", 5);
  summary.count(msg::kUnidentifiedTag, "_A", 20);
  EXPECT_EQ(printed(summary),
            "\nNumbered messages, most frequent first:\n"
            "  number      count  first line   last line  text\n"
            "     201          3           5          20  Unidentified Tag:\n"
            "                  2  tag _A\n"
            "                  1  tag _B\n"
            "     313          2           7          12  Unreferenced pointer:\n"
            "     312          1          30          30  Can't find CRI in table\n"
            "     348          1          40          40  Unreferenced pointer:\n"
            "Total: 7 messages; written: 0 individuals, 0 families, 0 sources, 0 notes, 0 text "
            "files\n");
}

}  // namespace
}  // namespace decoder_test
