// The LineSet's lookup.
#include "decoder/line_set.h"

#include <algorithm>

namespace decoder {

bool LineSet::add(uint32_t line) {
  // The size test guards the empty set; after 12 is added, 12 and 7 return true without being
  // stored.
  if (lines_.size() != 0 && line <= lines_[lines_.size() - 1]) return true;
  return lines_.push_back(line);
}

bool LineSet::contains(uint32_t line) const {
  return std::binary_search(lines_.begin(), lines_.end(), line);
}

}  // namespace decoder
