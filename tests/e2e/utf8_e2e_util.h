// Code page 437 and UTF-8 by the C library's converters (iconv), so that the
// tests of gedexp's UTF-8 output check it against a table of their own.
#pragma once

#include <string>

namespace e2e {

// The text in UTF-8; every code page 437 byte has a character.
std::string cp437_to_utf8(const std::string& cp437);
// The text back in code page 437; false when it is not valid UTF-8 or holds
// a character code page 437 lacks.
bool utf8_to_cp437(const std::string& utf8, std::string* cp437);
// Whether the bytes are valid UTF-8 (no stray continuation byte, no cut or
// overlong sequence, no surrogate).
bool valid_utf8(const std::string& bytes);

// A fixture written in UTF-8 as the ANSEL bytes of its letters (a
// non-spacing diacritic before the base letter; æ and Æ single bytes), for
// the letters of: à á â ä å ç è é ê ë ì í î ï ñ ò ó ô ö ù ú û ü ÿ, Å Æ Ç Ñ æ
// and É Ö Ü, which the database keeps without their accent. Any other
// character is passed on as it is.
std::string ansel_from_utf8(const std::string& utf8);

}  // namespace e2e
