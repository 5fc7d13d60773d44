/*
 * Converts a whole text in one iconv call and reports success only if all input was consumed.
 */
#include "tests/support/iconv_text.h"

#include <iconv.h>

namespace test_support {

bool iconv_text(const char* to, const char* from, const std::string& in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string source = in;
  // Four bytes for each input byte leave room for UTF-8, where a code page 437 character takes at
  // most three.
  std::string target(4 * in.size() + 16, '\0');
  char* src = source.empty() ? nullptr : &source[0];
  char* dst = &target[0];
  size_t left = source.size(), room = target.size();
  const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1) && left == 0;
  iconv_close(cd);
  // room now holds the unused bytes, so the difference is the converted length.
  target.resize(target.size() - room);
  *out = target;
  return ok;
}

std::string cp437_in_utf8(const std::string& cp437) {
  std::string utf8;
  return iconv_text("UTF-8", "CP437", cp437, &utf8) ? utf8 : "(CP437 not converted)";
}

}  // namespace test_support
