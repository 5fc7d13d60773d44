// UTF-16 to UTF-8: the converter alone, and the Reader that hands a UTF-16
// file on as UTF-8 across its refills and rewinds.
#include "platform/utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "temp_dir_util.h"

namespace {

using platform::ByteOrder;

std::string convert(const std::string& in, ByteOrder order, bool at_end, size_t* consumed) {
  std::string out(platform::utf8_size_of_utf16(in.size()), '\0');
  const size_t n =
      platform::utf16_to_utf8(reinterpret_cast<const unsigned char*>(in.data()), in.size(), order,
                              at_end, reinterpret_cast<unsigned char*>(&out[0]), consumed);
  out.resize(n);
  return out;
}

TEST(Utf16ToUtf8, UnitsPairsAndWhatIsNoCharacter) {
  struct Case {
    const char* name;
    std::string little;  // the input in little-endian order
    std::string utf8;
  };
  const Case cases[] = {
      {"Ascii", std::string("0\0 \0", 4), "0 "},
      {"TwoBytes", std::string("\xE9\x00", 2), "\xC3\xA9"},
      {"ThreeBytes", std::string("\x26\x20", 2), "\xE2\x80\xA6"},
      {"Mark", std::string("\xFF\xFE", 2), "\xEF\xBB\xBF"},
      {"Pair", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
      {"LoneHighSurrogate",
       std::string("\x3D\xD8"
                   "a\0",
                   4),
       "\xED\xA0\xBD"
       "a"},
      {"LowestPair", std::string("\x00\xD8\x00\xDC", 4), "\xF0\x90\x80\x80"},
      {"HighestPair", std::string("\xFF\xDB\xFF\xDF", 4), "\xF4\x8F\xBF\xBF"},
      {"HighestHighBeforeNoLow", std::string("\xFF\xDB\x00\xE0", 4), "\xED\xAF\xBF\xEE\x80\x80"},
      {"LastUnitBeforeTheSurrogates", std::string("\xFF\xD7\x00\xDC", 4),
       "\xED\x9F\xBF\xED\xB0\x80"},
      {"LoneLowSurrogate", std::string("\x00\xDE", 2), "\xED\xB8\x80"},
      {"HighSurrogateAtTheEnd", std::string("\x3D\xD8", 2), "\xED\xA0\xBD"},
      {"HalfAUnitAtTheEnd", std::string("a\0b", 3), "a\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t consumed = 0;
    EXPECT_EQ(convert(c.little, ByteOrder::Little, true, &consumed), c.utf8);
    EXPECT_EQ(consumed, c.little.size());
    std::string big = c.little;
    for (size_t i = 0; i + 1 < big.size(); i += 2) std::swap(big[i], big[i + 1]);
    EXPECT_EQ(convert(big, ByteOrder::Big, true, &consumed), c.utf8);
  }
}

TEST(Utf16ToUtf8, BeforeTheEndAnIncompleteUnitOrPairWaits) {
  size_t consumed = 0;
  EXPECT_EQ(convert(std::string("a\0b", 3), ByteOrder::Little, false, &consumed), "a");
  EXPECT_EQ(consumed, 2u);
  EXPECT_EQ(convert(std::string("a\0\x3D\xD8", 4), ByteOrder::Little, false, &consumed), "a");
  EXPECT_EQ(consumed, 2u);
}

// A file far longer than one read, with a pair and a unit at every offset
// relative to the reads' ends: the Reader gives the UTF-8 of the whole, again
// after a rewind, and the bytes as they stand after read_bytes.
TEST(Utf16Reader, WholeFileAcrossRefillsAndRewinds) {
  std::string little, utf8;
  for (int k = 0; little.size() < 200 * 1024; ++k) {
    little += std::string("x\0", 2);
    utf8 += "x";
    if (k % 3 == 0) {
      little += std::string("\x3D\xD8\x00\xDE", 4);
      utf8 += "\xF0\x9F\x98\x80";
    }
    if (k % 5 == 0) {
      little += std::string("\xE9\x00", 2);
      utf8 += "\xC3\xA9";
    }
  }
  platform_test::TempDir dir;
  dir.write_file("u.txt", little);
  platform::Reader r;
  ASSERT_TRUE(r.open_host(dir.at("u.txt")));
  r.read_utf16(ByteOrder::Little);
  for (int round = 0; round < 2; ++round) {
    std::string got;
    for (int c; (c = r.get()) >= 0;) got.push_back(static_cast<char>(c));
    EXPECT_TRUE(got == utf8) << "round " << round << ": " << got.size() << " vs " << utf8.size();
    ASSERT_TRUE(r.rewind());
  }
  r.read_bytes();
  std::string raw;
  for (int c; (c = r.get()) >= 0;) raw.push_back(static_cast<char>(c));
  EXPECT_TRUE(raw == little);
}

}  // namespace
