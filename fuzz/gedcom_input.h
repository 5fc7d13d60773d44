// A GEDCOM fuzz input as the decoder's volumes: the bytes are cut at each
// "\n~~VOL~~\n" (at most four volumes), written as <base>.GED, <base>.G00 ...,
// and an empty volume follows the last one, so that a file without its
// trailer reads on to an end instead of asking for a disk that never comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Writes the volumes into the current directory; returns how many were
// written (the empty one included).
unsigned write_volumes(const std::string& base, const uint8_t* data, size_t size);

// A key source for the decoder's prompts: `budget` keys, then none (the
// abort path), so that a prompt repeated for ever ends.
class Keys {
 public:
  explicit Keys(int budget) : left_(budget) {}
  int operator()() { return left_-- > 0 ? 'k' : -1; }

 private:
  int left_;
};

}  // namespace fuzz
