/*
 * Builds names of files that lie beside a database by keeping the directory part of its name and
 * putting new text behind it. TextFileNamer's constructor forms the unchanging front once and
 * keeps its length in prefix_; each call of name cuts name_ back to that length before appending
 * number and extension. text_file_name takes the same path through a temporary namer.
 */
#include "recstore/textfile_names.h"

namespace recstore {
namespace {

// The characters of the base name that name a database's text files.
constexpr size_t kPrefixLength = 2;
constexpr size_t kNumberDigits = 5;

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
  TextFileNamer namer(database_name);
  // The return by value copies the text before namer, which owns it, is destroyed.
  return namer.name(number, extension);
}

TextFileNamer::TextFileNamer(const std::string& database_name) : database_(database_name) {
  const size_t base = base_name_start(database_name);
  name_ = database_name.substr(0, base);
  for (size_t i = base; i < database_name.size() && i < base + kPrefixLength; ++i) {
    if (database_name[i] == '.') break;
    name_ += database_name[i];
  }
  prefix_ = name_.size();
}

const std::string& TextFileNamer::name(uint16_t number, const char* extension) {
  // "R%5.5u.": a 16-bit number never has more than five digits.
  char tail[kNumberDigits + 2] = {'R'};
  unsigned n = number;
  // Filled from the right, so short numbers get leading zeros: 12 gives 2, 1, 0, 0, 0, read as
  // 00012.
  for (size_t i = kNumberDigits; i > 0; --i) {
    tail[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  tail[kNumberDigits + 1] = '.';
  name_.resize(prefix_);
  // tail has no terminating zero, so its length must be passed.
  name_.append(tail, sizeof tail);
  name_.append(extension);
  return name_;
}

}  // namespace recstore
