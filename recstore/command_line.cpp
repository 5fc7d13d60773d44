#include "recstore/command_line.h"

#include <cstring>

#include "platform/files.h"

namespace recstore {

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_ascii(std::string text) {
  for (char& c : text) c = upper_ascii(c);
  return text;
}

std::string name_stem(const std::string& argument, const char* extension) {
  const size_t length = std::strlen(extension);
  if (argument.size() < length) return argument;
  const size_t from = argument.size() - length;
  for (size_t i = 0; i < length; ++i) {
    if (upper_ascii(argument[from + i]) != upper_ascii(extension[i])) return argument;
  }
  return argument.substr(0, from);
}

std::string form_name(const std::string& argument, const char* extension) {
  return upper_ascii(name_stem(argument, extension).substr(0, kArgumentNameMax) + extension);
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
