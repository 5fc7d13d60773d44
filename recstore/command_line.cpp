#include "recstore/command_line.h"

#include "platform/files.h"

namespace recstore {

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_ascii(std::string text) {
  for (char& c : text) c = upper_ascii(c);
  return text;
}

std::string form_name(const std::string& argument, const char* extension) {
  return upper_ascii(argument.substr(0, kArgumentNameMax) + extension);
}

bool is_option(const std::string& argument) {
  if (argument.empty()) return false;
  if (argument[0] == '-') return true;
  if (argument[0] != '/') return false;
  // "/home/me/out" is a path when "/home/me" is an existing directory; "/c"
  // has no directory part at all.
  const size_t last = argument.rfind('/');
  if (last == 0) return true;
  return !platform::is_directory(argument.substr(0, last));
}

}  // namespace recstore
