/*
 * Sorts children by date where both have one and otherwise by number, using a merge sort that
 * shares one scratch buffer between its levels.
 */
#include "encoder/records/children.h"

#include <cstddef>

namespace encoder {
namespace records {
namespace {

// The third date byte's low bits hold the certainty and nothing of the date.
constexpr uint8_t kDayBits = 0xF0;

int compare_bytes(uint8_t a, uint8_t b) { return a == b ? 0 : (a < b ? -1 : 1); }

void merge_sort(std::vector<ChildEntry>& v, std::vector<ChildEntry>& scratch, size_t lo,
                size_t hi) {
  if (hi - lo < 2) return;
  const size_t mid = lo + (hi - lo) / 2;
  merge_sort(v, scratch, lo, mid);
  merge_sort(v, scratch, mid, hi);
  size_t i = lo;
  size_t j = mid;
  size_t k = lo;
  while (i < mid && j < hi) {
    // The right entry goes first only when strictly smaller, so equal entries keep their order.
    scratch[k++] = compare_children(v[j], v[i]) < 0 ? v[j++] : v[i++];
  }
  while (i < mid) scratch[k++] = v[i++];
  while (j < hi) scratch[k++] = v[j++];
  for (k = lo; k < hi; ++k) v[k] = scratch[k];
}

}  // namespace

int compare_children(const ChildEntry& a, const ChildEntry& b) {
  // A zero first byte on either side leaves the decision to the number, so the order is not
  // transitive and std::sort must not be used with it. Numbers 1 (1900), 2 (undated) and 3 (1850)
  // stay in that order, although 3 compared directly with 1 would precede it.
  if (a.date[0] != 0 && b.date[0] != 0) {
    int c = compare_bytes(a.date[0], b.date[0]);
    if (c == 0) c = compare_bytes(a.date[1], b.date[1]);
    if (c == 0) c = compare_bytes(a.date[2] & kDayBits, b.date[2] & kDayBits);
    if (c != 0) return c;
  }
  return a.number < b.number ? -1 : 1;
}

void sort_children(std::vector<ChildEntry>& children) {
  std::vector<ChildEntry> scratch(children.size());
  merge_sort(children, scratch, 0, children.size());
}

}  // namespace records
}  // namespace encoder
