// The fixed-key index behind interning: first number per key, keys that
// differ only by trailing zero bytes kept apart, growth keeps every entry.
#include "recstore/intern_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

using recstore::FirstNumberIndex;

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(FirstNumberIndex, AgreesWithAMapOfFirstNumbers) {
  FirstNumberIndex index;
  std::map<std::string, uint16_t> first;
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (uint16_t n = 1; n < 20000; ++n) {
    // Short keys over few byte values, so that many repeat; zero bytes too.
    std::string key(1 + next() % 16, '\0');
    for (char& c : key) c = static_cast<char>((next() >> 13) % 3);
    index.insert_first(bytes(key), key.size(), n);
    first.emplace(key, n);
  }
  for (const auto& [key, n] : first) ASSERT_EQ(index.find(bytes(key), key.size()), n);
  EXPECT_EQ(index.find(bytes(std::string(17, 'x')), 17), 0);  // too long: never there
  index.clear();
  EXPECT_TRUE(index.empty());
  EXPECT_EQ(index.find(bytes(first.begin()->first), first.begin()->first.size()), 0);
}

TEST(FirstNumberIndex, TrailingZeroBytesMakeAnotherKey) {
  FirstNumberIndex index;
  index.insert_first(bytes(std::string("A", 1)), 1, 1);
  index.insert_first(bytes(std::string("A\0", 2)), 2, 2);
  EXPECT_EQ(index.find(bytes(std::string("A", 1)), 1), 1);
  EXPECT_EQ(index.find(bytes(std::string("A\0", 2)), 2), 2);
  EXPECT_EQ(index.find(bytes(std::string("A\0\0", 3)), 3), 0);
}

}  // namespace
