/*
 * Picks out the last line of a text, or compares its end, by position.
 */
#include "console_text.h"

namespace test_support {

std::string last_line(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') --end;
  size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  start = start == std::string::npos ? 0 : start + 1;
  // A text of line ends alone gives end 0 and start 1, so the comparison also keeps the length
  // from wrapping round.
  return end > start ? text.substr(start, end - start) : "";
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace test_support
