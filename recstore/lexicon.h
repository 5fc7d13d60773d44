// The token dictionary LEXICON.OVL: a fixed list of numbered words.
//
// File: LE16 0xFFFE at 0; LE16 size of what follows the 16-byte header at 4;
// LE16 token count N at 6; at 16 the offset table (N LE16 offsets from the
// start of the file), then the NUL-terminated strings.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "recstore/store_error.h"

namespace recstore {

class TokenDictionary {
 public:
  // Loads the dictionary from the ORVALE3 directory. When ORVALE3 is unset
  // (or empty): from the current directory, or, when it holds no
  // LEXICON.OVL, from the installed one (installed_path). A file that is
  // found but bad is refused, never passed over.
  [[nodiscard]] StoreError load_dictionary();
  // PREFIX/share/orvale3/LEXICON.OVL for a program in PREFIX/bin (or any
  // other directory of PREFIX), taken from the running executable's own
  // location; "" when that is unknown.
  static std::string installed_path();
  // Loads from a DOS-style path; every offset and string is checked. A
  // missing file, a wrong magic, a size below the offset table, a short read,
  // an offset outside the string block or a string without its NUL give
  // StoreError::kBadLexicon and leave the dictionary empty.
  [[nodiscard]] StoreError load_from(const std::string& dos_path);
  // The same for a host path, taken exactly as given.
  [[nodiscard]] StoreError load_from_host(const std::string& host_path);
  // The path rule: ORVALE3 raised to upper case (null: unset), at most 51
  // characters, a '\' added unless it ends in '\', ':' or '/', then
  // "LEXICON.OVL". Returns StoreError::kBadLexicon for a value that is too long. An
  // empty value counts as unset (DOS cannot hold one).
  static StoreError dictionary_path(const char* orvale3, std::string* path);

  uint16_t size() const { return static_cast<uint16_t>(offsets_.size()); }
  // Token k's text, or null when k >= N.
  const char* token_text(uint16_t k) const;
  // The first token equal to `text` (case matters), 0 when none: token 0 can
  // never be found. O(1) on average.
  uint16_t find_token(const char* text) const;

 private:
  StoreError load_open(platform::File& file);
  std::vector<uint32_t> offsets_;  // into strings_
  std::vector<char> strings_;
  std::unordered_map<std::string, uint16_t> first_;
};

// Builds the bytes of a LEXICON.OVL holding `words` as tokens 0..N-1. Empty
// when they do not fit the format (16-bit size and offsets) or a word holds
// a NUL.
std::vector<uint8_t> build_lexicon(const std::vector<std::string>& words);

}  // namespace recstore
