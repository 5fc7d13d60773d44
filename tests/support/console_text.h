// Looking at a program's console text.
#pragma once

#include <string>

namespace test_support {

// The last line of a console text (without its line end); "" when empty.
std::string last_line(const std::string& text);

bool ends_with(const std::string& text, const std::string& end);

}  // namespace test_support
