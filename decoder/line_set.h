// A set of GEDCOM line numbers, added in increasing order, for the lines
// that a CONC line continues: pass 1 lists the lines whose next line is a
// CONC placed to continue them, pass 3 the lines whose next line is a CONC
// it joined to a text of the text files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoder/guarded_array.h"

namespace decoder {

// A sorted array; lookups are binary searches, so no pass walks the list.
class LineSet {
 public:
  // Adds `line`. A line not above the last one added is already in the set
  // or out of order (the input changed between passes) and is passed over.
  // False when memory for it cannot be had (the set is then unchanged).
  [[nodiscard]] bool add(uint32_t line);
  bool contains(uint32_t line) const;
  size_t size() const { return lines_.size(); }

 private:
  GuardedArray<uint32_t> lines_{platform::Region::Near};
};

}  // namespace decoder
