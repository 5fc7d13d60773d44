#include "utf8_e2e_util.h"

#include <iconv.h>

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
