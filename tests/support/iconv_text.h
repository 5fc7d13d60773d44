// Texts converted by the C library's own converters (iconv), so that the
// tests check the programs' character tables against tables of their own.
#pragma once

#include <string>

namespace test_support {

// `in` converted from the set `from` to the set `to` (iconv names: "CP437",
// "UTF-8" ...); false when the converter is missing or refuses any byte.
bool iconv_text(const char* to, const char* from, const std::string& in, std::string* out);

// Code page 437 text in UTF-8; "(CP437 not converted)" when iconv cannot.
std::string cp437_in_utf8(const std::string& cp437);

}  // namespace test_support
