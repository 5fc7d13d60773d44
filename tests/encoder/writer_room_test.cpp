// Lines are formed in room for the usual line and, when that is too small,
// formed again in room for the longest form: lines on both sides of that
// size come out whole and right, in every format.
#include <gtest/gtest.h>

#include <string>

#include "encoder/writer.h"
#include "encoder_util.h"
#include "platform/console.h"

namespace {

// The line as the format rules give it, with `value` already in bytes.
std::string expected_line(uint16_t format, unsigned level, const std::string& xref,
                          const std::string& tag, const std::string& value_bytes) {
  std::string line = format == 2 ? std::string(2 * level, ' ') : "";
  line += static_cast<char>('0' + level);
  if (format != 1) line += ' ';
  if (!xref.empty()) line += xref + (format != 1 ? " " : "");
  return line + tag + " " + value_bytes + "\r\n";
}

TEST(WriterRoom, LinesAroundTheUsualRoomComeOutWhole) {
  platform::set_interrupt_requested(false);
  encoder_test::TempDir dir;
  for (uint16_t format = 0; format <= 2; ++format) {
    encoder::GedcomWriter writer;
    writer.set_options(format, 0);
    ASSERT_TRUE(writer.open(dir.at("OUT.GED")));
    std::string all;
    // One-byte characters, then é, two bytes in ANSEL, then both mixed, for
    // lines from well below to well above a few hundred bytes.
    for (size_t n = 230; n < 530; ++n) {
      const std::string plain(n, 'p');
      const std::string accented(n / 2, '\x82');
      std::string mixed;
      for (size_t i = 0; i < n * 2 / 3; ++i) mixed += i % 2 ? '\x82' : 'm';
      std::string mixed_bytes;
      for (size_t i = 0; i < n * 2 / 3; ++i) mixed_bytes += i % 2 ? "\xE2\x65" : "m";

      writer.write_line(3, "@R65535@", "NOTE", plain.c_str());
      all += expected_line(format, 3, "@R65535@", "NOTE", plain);
      writer.write_line(1, nullptr, "TEXT", accented.c_str());
      std::string accented_bytes;
      for (size_t i = 0; i < n / 2; ++i) accented_bytes += "\xE2\x65";
      all += expected_line(format, 1, "", "TEXT", accented_bytes);
      writer.write_line(2, nullptr, "CONT", mixed.c_str());
      all += expected_line(format, 2, "", "CONT", mixed_bytes);
    }
    writer.close();
    EXPECT_TRUE(encoder_test::read_file(dir.at("OUT.GED")) == all) << "format " << format;
  }
}

// In UTF-8 a character takes up to three bytes (a box-drawing character).
TEST(WriterRoom, ThreeByteCharactersAroundTheUsualRoom) {
  platform::set_interrupt_requested(false);
  encoder_test::TempDir dir;
  encoder::GedcomWriter writer;
  writer.set_options(2, 3);
  ASSERT_TRUE(writer.open(dir.at("OUT.GED")));
  std::string all;
  for (size_t n = 150; n < 200; ++n) {
    const std::string boxes(n, '\xB0');
    std::string bytes;
    for (size_t i = 0; i < n; ++i) bytes += "\xE2\x96\x91";
    writer.write_line(3, "@R65535@", "NOTE", boxes.c_str());
    all += expected_line(2, 3, "@R65535@", "NOTE", bytes);
  }
  writer.close();
  EXPECT_TRUE(encoder_test::read_file(dir.at("OUT.GED")) == all);
}

}  // namespace
