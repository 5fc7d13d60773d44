// The UTF-8 letters of the AccentCodes agree with their code page 437 bytes,
// as the C library's own IBM437 converter reads them.
#include "recstore/accents_utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "recstore/accents.h"

namespace {

// One code page 437 byte in UTF-8 by iconv; "" when it cannot convert.
std::string cp437_in_utf8(uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* in_at = in;
  char* out_at = out;
  size_t in_left = 1, out_left = sizeof out;
  const size_t done = iconv(cd, &in_at, &in_left, &out_at, &out_left);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) return "";
  return std::string(out, static_cast<size_t>(out_at - out));
}

TEST(AccentsUtf8, EveryLetterIsItsCodePage437Letter) {
  static_assert(recstore::kAccentUtf8Count == recstore::kAccentCodeCount, "one entry per code");
  if (cp437_in_utf8('A') != "A") GTEST_SKIP() << "no IBM437 converter in this C library";
  for (uint8_t code = 0; code < recstore::kAccentCodeCount; ++code) {
    const uint8_t cp437 = recstore::accent_to_cp437(code);
    if (cp437 == '?') {
      EXPECT_STREQ(recstore::accent_to_utf8(code), "?") << int(code);
    } else {
      EXPECT_EQ(recstore::accent_to_utf8(code), cp437_in_utf8(cp437)) << int(code);
    }
  }
  EXPECT_STREQ(recstore::accent_to_utf8(32), "?");
  EXPECT_STREQ(recstore::accent_to_utf8(255), "?");
}

TEST(AccentsUtf8, TextsKeepEverythingElse) {
  std::string out = "<";
  recstore::append_text_utf8(&out, "M\x14ller, @\x7F\x0A~");
  EXPECT_EQ(out, "<M\xC3\xBCller, @\x7F?~");
}

}  // namespace
