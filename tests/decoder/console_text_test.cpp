// Texts from the input reach the console without control codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "decoder/messages.h"

namespace {

std::string shown(const char* text, bool input = false) {
  std::FILE* f = std::tmpfile();
  if (input) {
    decoder::put_input_text(f, text);
  } else {
    decoder::put_console_text(f, text);
  }
  std::string out(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  size_t got = std::fread(&out[0], 1, out.size(), f);
  std::fclose(f);
  out.resize(got);
  return out;
}

TEST(ConsoleText, AccentCodesAppearAsPlainLetters) {
  // 11 is e acute, 27 e grave (ESC to a terminal), 31 n tilde.
  EXPECT_EQ(shown("Lef\x1bvre"), "Lefevre");
  EXPECT_EQ(shown("Jos\x0b Nu\x1f"
                  "ez"),
            "Jose Nunez");
  EXPECT_EQ(shown("plain @ text ~"), "plain @ text ~");
}

// The program's own texts keep their line ends; texts from the input lose
// theirs, wherever they stand.
TEST(ConsoleText, InputTextsLeaveOutLineEnds) {
  EXPECT_EQ(shown("usage\n\nline\r\n"), "usage\n\nline\r\n");
  EXPECT_EQ(shown("value\r", true), "value");
  EXPECT_EQ(shown("a\rb\nc\r\n", true), "abc");
  EXPECT_EQ(shown("Lef\x1bvre\r", true), "Lefevre");
}

}  // namespace
