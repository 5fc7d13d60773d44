/*
 * Builds the names of a database's text files and recognizes names built that way. TextFileNamer
 * does the building: its constructor fixes the directory and up to two characters of the base
 * name, and each call of its name method puts a number and extension behind them. text_file_name
 * wraps it for a single name, and text_file_stem cuts the stem out of a name so formed, so both
 * follow one prefix rule. The matching functions compare letters through folded, ignoring ASCII
 * case.
 */
#include "recstore/textfile_names.h"

namespace recstore {
namespace {

// The characters of the base name that name a database's text files.
constexpr size_t kPrefixLength = 2;
constexpr size_t kNumberDigits = 5;
// "R", the digits, '.' and the extension.
constexpr size_t kNameTail = 1 + kNumberDigits + 4;

char folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` at `at` reads `upper` (upper-case letters), ignoring ASCII case.
bool reads_at(const std::string& text, size_t at, const char* upper) {
  for (size_t i = 0; upper[i] != '\0'; ++i) {
    if (at + i >= text.size() || folded(text[at + i]) != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::string text_file_stem(const std::string& database_name) {
  // What stands before the number in every text file name of the database.
  const std::string any = text_file_name(database_name, 0, kNoteExtension);
  // A ':' is not searched for, so A:SMITH.EDB keeps its drive and gives A:SM.
  const size_t separator = any.find_last_of("\\/");
  const size_t start = separator == std::string::npos ? 0 : separator + 1;
  return any.substr(start, any.size() - start - kNameTail);
}

bool same_stem(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

bool is_text_file_of_stem(const std::string& file, const std::string& stem) {
  const size_t n = stem.size();
  // The exact length keeps every index below in range: stem SM needs 2 + 10 = 12 characters, as in
  // SMR00012.TXT.
  if (file.size() != n + kNameTail) return false;
  if (!same_stem(file.substr(0, n), stem) || folded(file[n]) != 'R') return false;
  for (size_t i = n + 1; i < n + 1 + kNumberDigits; ++i) {
    if (file[i] < '0' || file[i] > '9') return false;
  }
  const size_t dot = n + 1 + kNumberDigits;
  return reads_at(file, dot, ".TXT") || reads_at(file, dot, ".SRC");
}

bool is_database_file(const std::string& file) {
  // The size test keeps the subtraction from wrapping around on names shorter than four
  // characters.
  return file.size() >= 4 && reads_at(file, file.size() - 4, ".EDB");
}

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
  // Filled from the last digit back, so 12 becomes 00012.
  for (size_t i = kNumberDigits; i > 0; --i) {
    tail[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  tail[kNumberDigits + 1] = '.';
  // Drops the number and extension of the previous call.
  name_.resize(prefix_);
  // tail has no closing 0, so its length, 7, is passed.
  name_.append(tail, sizeof tail);
  name_.append(extension);
  return name_;
}

}  // namespace recstore
