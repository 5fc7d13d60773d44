// Tags as numbers, for the compares made on every line: the characters from
// the low byte up, zero after the tag's end. Tag characters are never NUL, so
// two tags are equal exactly when their keys are.
#pragma once

#include <cstdint>

namespace decoder {

// The first four characters up to a NUL: equal keys mean the tags agree over
// at most four characters, as strncmp(a, b, 4) == 0 (BIRTH is BIRT, SEXX is
// not SEX).
constexpr uint32_t tag_key4(const char* tag) {
  uint32_t key = 0;
  for (int i = 0; i < 4 && tag[i] != '\0'; ++i) {
    key |= static_cast<uint32_t>(static_cast<unsigned char>(tag[i])) << (8 * i);
  }
  return key;
}

// The whole tag (at most 8 characters): equal keys mean strcmp(a, b) == 0.
constexpr uint64_t tag_key_full(const char* tag) {
  uint64_t key = 0;
  for (int i = 0; i < 8 && tag[i] != '\0'; ++i) {
    key |= static_cast<uint64_t>(static_cast<unsigned char>(tag[i])) << (8 * i);
  }
  return key;
}

// True when the tag begins with `prefix` (at most four characters), as
// strncmp(tag, prefix, strlen(prefix)) == 0.
constexpr bool tag_begins_with(uint32_t tag4, const char* prefix) {
  int length = 0;
  while (length < 4 && prefix[length] != '\0') ++length;
  const uint32_t mask = length == 4 ? 0xFFFFFFFFu : (1u << (8 * length)) - 1u;
  return (tag4 & mask) == tag_key4(prefix);
}

}  // namespace decoder
