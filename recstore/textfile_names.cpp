#include "recstore/textfile_names.h"

#include <cstdio>

namespace recstore {
namespace {

// The characters of the base name that name a database's text files.
constexpr size_t kPrefixLength = 2;

}  // namespace

size_t base_name_start(const std::string& name) {
  size_t at = name.find_last_of("\\/");
  if (at == std::string::npos) at = name.find_last_of(':');
  return at == std::string::npos ? 0 : at + 1;
}

std::string sibling_name(const std::string& name, const char* file) {
  return name.substr(0, base_name_start(name)) + file;
}

std::string text_file_name(const std::string& database_name, uint16_t number,
                           const char* extension) {
  const size_t base = base_name_start(database_name);
  std::string name = database_name.substr(0, base);
  for (size_t i = base; i < database_name.size() && i < base + kPrefixLength; ++i) {
    if (database_name[i] == '.') break;
    name += database_name[i];
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "R%5.5u.", static_cast<unsigned>(number));
  return name + tail + extension;
}

}  // namespace recstore
