// Reader's view of its buffer: the bytes `get` would deliver next, taken in
// place with `advance`, and `get` going on after them across refills.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "temp_dir_util.h"

namespace {

using platform::Reader;
using platform_test::TempDir;

// Reads the whole file through the view, `step` bytes at a time (one `get`
// where the view is empty, which refills it).
std::string read_through_view(const std::string& path, size_t step) {
  Reader r;
  EXPECT_TRUE(r.open_host(path));
  std::string out;
  for (;;) {
    const size_t n = r.buffered_count();
    if (n == 0) {
      const int c = r.get();
      if (c < 0) return out;
      out.push_back(static_cast<char>(c));
      continue;
    }
    const size_t k = n < step ? n : step;
    out.append(reinterpret_cast<const char*>(r.buffered_bytes()), k);
    r.advance(k);
  }
}

TEST(ReaderView, TakesTheBytesGetWouldDeliver) {
  TempDir dir;
  std::string bytes;
  for (size_t k = 0; k < 3 * 64 * 1024 + 17; ++k) bytes.push_back(static_cast<char>(k * 7 % 251));
  dir.write_file("v.bin", bytes);
  for (size_t step : {size_t{1}, size_t{5}, size_t{4096}, size_t{1} << 20})
    EXPECT_EQ(read_through_view(dir.at("v.bin"), step), bytes);
}

TEST(ReaderView, MixedWithGetAndRewind) {
  TempDir dir;
  dir.write_file("m.txt", "abcdef");
  Reader r;
  ASSERT_TRUE(r.open_host(dir.at("m.txt")));
  EXPECT_EQ(r.buffered_count(), 0u);  // nothing read yet
  EXPECT_EQ(r.get(), 'a');
  ASSERT_EQ(r.buffered_count(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.buffered_bytes()), 5), "bcdef");
  r.advance(3);
  EXPECT_EQ(r.get(), 'e');
  ASSERT_TRUE(r.rewind());
  EXPECT_EQ(r.buffered_count(), 0u);
  EXPECT_EQ(r.get(), 'a');
}

// Text mode translates in `get`, so it offers no bytes to take as they are.
TEST(ReaderView, NoViewInTextMode) {
  TempDir dir;
  dir.write_file("t.txt", "a\r\nb");
  Reader r(true);
  ASSERT_TRUE(r.open_host(dir.at("t.txt")));
  EXPECT_EQ(r.get(), 'a');
  EXPECT_EQ(r.buffered_count(), 0u);
  EXPECT_EQ(r.get(), '\n');
}

}  // namespace
