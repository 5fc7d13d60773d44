// Text files are read in place from the reader's 64 KB buffer; at its end
// the reader refills. Line ends, a full line and Ctrl-Z right at that end
// read as anywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoder/records/textfile.h"
#include "header_fixture_util.h"

namespace {

constexpr size_t kBufferEnd = 64 * 1024;

// Lines of 1 to 79 letters, CR LF each, up to exactly `size` bytes (at
// least 3 more than now); the lines go into *lines.
void fill_to(std::string* content, size_t size, std::vector<std::string>* lines) {
  while (content->size() < size) {
    size_t length = 1 + (content->size() * 7 + lines->size()) % 79;
    const size_t left = size - content->size();
    if (left <= 81) {
      length = left - 2;  // the last line ends exactly at `size`
    } else if (left - (length + 2) < 3) {
      length = 1;  // room for a last line of its own
    }
    const std::string line(length, static_cast<char>('a' + lines->size() % 26));
    *content += line + "\r\n";
    lines->push_back(line);
  }
}

std::string gedcom_of(const std::vector<std::string>& lines) {
  std::string all;
  for (size_t i = 0; i < lines.size(); ++i) {
    all += (i == 0 ? "1 NOTE " : "2 CONT ") + lines[i] + "\r\n";
  }
  return all;
}

class TextFileBuffer : public header_test::RecordsTest {
 protected:
  TextFileBuffer() : s_(add_subject(12)) {}
  std::string note(const std::string& content) {
    write("FAR00012.TXT", content);
    EXPECT_TRUE(enc().writer.open(enc().output_name));
    encoder::records::write_text_file(enc(), 1, s_, "NOTE", "TXT");
    return output();
  }
  uint16_t s_;
};

TEST_F(TextFileBuffer, CrLfAcrossTheBufferEnd) {
  std::string content;
  std::vector<std::string> lines;
  fill_to(&content, kBufferEnd - 11, &lines);
  // The CR is the buffer's last byte, its LF the first of the next.
  content += "zzzzzzzzzz\r\n";
  lines.push_back("zzzzzzzzzz");
  ASSERT_EQ(content[kBufferEnd - 1], '\r');
  fill_to(&content, kBufferEnd + 500, &lines);
  EXPECT_EQ(note(content), gedcom_of(lines));
}

TEST_F(TextFileBuffer, FullLineEndingAtTheBufferEnd) {
  std::string content;
  std::vector<std::string> lines;
  fill_to(&content, kBufferEnd - 80, &lines);
  // 80 characters fill the line buffer at the buffer's end; the CR LF in the
  // next buffer closes that line and makes no empty one.
  content += std::string(80, 'F') + "\r\n";
  lines.push_back(std::string(80, 'F'));
  ASSERT_EQ(content.size(), kBufferEnd + 2);
  fill_to(&content, kBufferEnd + 300, &lines);
  EXPECT_EQ(note(content), gedcom_of(lines));
}

TEST_F(TextFileBuffer, CtrlZFirstInTheNextBuffer) {
  std::string content;
  std::vector<std::string> lines;
  fill_to(&content, kBufferEnd, &lines);
  content += std::string("\x1A") + "after the end\r\n";
  EXPECT_EQ(note(content), gedcom_of(lines));
}

}  // namespace
