// Code page 437 as Unicode agrees with the C library's own IBM437 converter,
// and the AccentCodes' letters with their code page 437 bytes.
#include "recstore/unicode.h"

#include <gtest/gtest.h>

#include <string>

#include "recstore/accents.h"
#include "tests/support/accent_letters.h"
#include "tests/support/ci_skip.h"
#include "tests/support/iconv_text.h"

namespace {

// One code page 437 byte in UTF-8 by iconv; "" when it cannot convert.
std::string cp437_in_utf8(uint8_t byte) {
  std::string utf8;
  return test_support::iconv_text("UTF-8", "IBM437", std::string(1, static_cast<char>(byte)), &utf8)
             ? utf8
             : "";
}

// The bytes in out have no end mark, so the returned count sets the string's length.
std::string ours_in_utf8(uint8_t byte) {
  unsigned char out[recstore::kCp437Utf8Longest];
  const size_t n = recstore::cp437_to_utf8(byte, out);
  return std::string(reinterpret_cast<const char*>(out), n);
}

// put_utf8 fills out while the arguments are evaluated, before the string constructor reads the
// bytes.
std::string code_point_in_utf8(uint32_t cp) {
  unsigned char out[platform::kUtf8Longest];
  return std::string(reinterpret_cast<const char*>(out), platform::put_utf8(cp, out));
}

TEST(Cp437Unicode, EveryByteIsTheConvertersCharacter) {
  // A missing converter gives "" for plain 'A' too, so one probe tells it apart from a wrong
  // table.
  if (cp437_in_utf8('A') != "A") {
    return test_support::skip_or_fail_under_ci("no IBM437 converter in this C library");
  }
  // The counter is wider than a byte, because a uint8_t wraps to 0 after 255 and the loop would
  // not end.
  for (unsigned byte = 0x20; byte < 0x100; ++byte) {
    const uint8_t b = static_cast<uint8_t>(byte);
    EXPECT_EQ(ours_in_utf8(b), cp437_in_utf8(b)) << std::hex << byte;
    EXPECT_EQ(code_point_in_utf8(recstore::cp437_code_point(b)), cp437_in_utf8(b))
        << std::hex << byte;
  }
}

TEST(Cp437Unicode, AccentLettersAreTheirCodePage437Letters) {
  for (const test_support::AccentLetter& l : test_support::kAccentLetters) {
    // '?' marks the codes 10 and 13, which have no letter and must give code point 0.
    if (l.cp437 == '?') {
      EXPECT_EQ(recstore::accent_code_point(l.code), 0) << int(l.code);
      continue;
    }
    EXPECT_EQ(code_point_in_utf8(recstore::accent_code_point(l.code)), l.letter) << int(l.code);
    EXPECT_EQ(ours_in_utf8(l.cp437), l.letter) << int(l.code);
  }
  // 0 and 32 lie just outside the codes 1 to 31.
  EXPECT_EQ(recstore::accent_code_point(0), 0);
  EXPECT_EQ(recstore::accent_code_point(32), 0);
  EXPECT_EQ(recstore::accent_code_point(255), 0);
}

TEST(Cp437Unicode, TextsKeepEverythingElse) {
  std::string out = "<";
  // 0x14 is code 20, ü, and 0x01 is å. 0x0A and 0x0D are 10 and 13, without a letter, so each
  // becomes '?'. The leading "<" shows that the text is appended.
  recstore::append_text_utf8(&out, "M\x14ller, @\x7F\x0A\x01\x0D~");
  EXPECT_EQ(out, "<M\xC3\xBCller, @\x7F?\xC3\xA5?~");
}

}  // namespace
