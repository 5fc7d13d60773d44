// The children of a family and the order they are written in.
#pragma once

#include <cstdint>
#include <vector>

namespace encoder {
namespace records {

struct ChildEntry {
  uint16_t subject;  // the child's Subject number
  uint8_t date[3];   // the child's slot 0 date (birth or christening)
  uint16_t number;   // the child's NUMB
};

// Negative when a comes first, positive when b does; never 0. When both
// dates have a year byte (year / 10) that is not 0, earlier dates come
// first (year byte, then the second byte, then the day's high bits of the
// third; the certainty does not count). Otherwise, or with equal dates, the
// smaller number comes first; with equal numbers b does.
int compare_children(const ChildEntry& a, const ChildEntry& b);

// Sorts in place with a merge sort: an entry moves before one that was
// earlier in the list only when compare_children(later, earlier) < 0. The
// comparison is not a consistent order when dated and undated children are
// mixed, and the result then depends on the algorithm; this one is fixed,
// needs O(n log n) comparisons and never leaves the list's bounds whatever
// the comparison says. Entries with equal numbers and dates keep their order.
void sort_children(std::vector<ChildEntry>& children);

}  // namespace records
}  // namespace encoder
