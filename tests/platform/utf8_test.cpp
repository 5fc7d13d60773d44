// The UTF-8 form of a code point at each boundary between its lengths.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PutUtf8, EachLengthAtItsBoundaries) {
  struct Case {
    uint32_t cp;
    std::string utf8;
  };
  const Case cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD800, "\xED\xA0\x80"},  // a surrogate keeps its malformed form
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    unsigned char out[platform::kUtf8Longest] = {};
    const size_t n = platform::put_utf8(c.cp, out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), c.utf8) << std::hex << c.cp;
  }
}

}  // namespace
