#include "utf8_e2e_util.h"

#include <iconv.h>

#include <utility>

namespace e2e {
namespace {

// The whole text converted; false when the converter is missing or refuses
// any byte.
bool convert(const char* to, const char* from, const std::string& in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string source = in;
  std::string target(4 * in.size() + 16, '\0');
  char* src = source.empty() ? nullptr : &source[0];
  char* dst = &target[0];
  size_t left = source.size(), room = target.size();
  const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1) && left == 0;
  iconv_close(cd);
  target.resize(target.size() - room);
  *out = target;
  return ok;
}

}  // namespace

std::string ansel_from_utf8(const std::string& utf8) {
  // ANSEL: 0xE1 grave, 0xE2 acute, 0xE3 circumflex, 0xE8 umlaut, 0xEA ring,
  // 0xE4 tilde, 0xF0 cedilla; 0xB5 ae, 0xA5 AE.
  static const std::pair<const char*, const char*> kLetters[] = {
      {"à",
       "\xE1"
       "a"},
      {"è",
       "\xE1"
       "e"},
      {"ì",
       "\xE1"
       "i"},
      {"ò",
       "\xE1"
       "o"},
      {"ù",
       "\xE1"
       "u"},
      {"á",
       "\xE2"
       "a"},
      {"é",
       "\xE2"
       "e"},
      {"í",
       "\xE2"
       "i"},
      {"ó",
       "\xE2"
       "o"},
      {"ú",
       "\xE2"
       "u"},
      {"É",
       "\xE2"
       "E"},
      {"â",
       "\xE3"
       "a"},
      {"ê",
       "\xE3"
       "e"},
      {"î",
       "\xE3"
       "i"},
      {"ô",
       "\xE3"
       "o"},
      {"û",
       "\xE3"
       "u"},
      {"ä",
       "\xE8"
       "a"},
      {"ë",
       "\xE8"
       "e"},
      {"ï",
       "\xE8"
       "i"},
      {"ö",
       "\xE8"
       "o"},
      {"ü",
       "\xE8"
       "u"},
      {"ÿ",
       "\xE8"
       "y"},
      {"Ö",
       "\xE8"
       "O"},
      {"Ü",
       "\xE8"
       "U"},
      {"å",
       "\xEA"
       "a"},
      {"Å",
       "\xEA"
       "A"},
      {"ñ",
       "\xE4"
       "n"},
      {"Ñ",
       "\xE4"
       "N"},
      {"ç",
       "\xF0"
       "c"},
      {"Ç",
       "\xF0"
       "C"},
      {"æ", "\xB5"},
      {"Æ", "\xA5"},
  };
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    bool found = false;
    for (const auto& letter : kLetters) {
      const std::string from = letter.first;
      if (utf8.compare(i, from.size(), from) == 0) {
        out += letter.second;
        i += from.size();
        found = true;
        break;
      }
    }
    if (!found) out += utf8[i++];
  }
  return out;
}

std::string cp437_to_utf8(const std::string& cp437) {
  std::string utf8;
  if (!convert("UTF-8", "CP437", cp437, &utf8)) return "(CP437 not converted)";
  return utf8;
}

bool utf8_to_cp437(const std::string& utf8, std::string* cp437) {
  return convert("CP437", "UTF-8", utf8, cp437);
}

bool valid_utf8(const std::string& bytes) {
  std::string wide;
  return convert("UTF-32LE", "UTF-8", bytes, &wide);
}

}  // namespace e2e
