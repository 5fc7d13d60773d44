/*
 * Orders a family's children with a recursive merge sort that shares one scratch list across all
 * its levels.
 */
#include "encoder/records/children.h"

#include <cstddef>

#include "recstore/dates.h"
#include "recstore/record_codecs.h"

namespace encoder {
namespace records {
namespace {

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
    // The right half's entry goes first only on a strictly negative result, so ties keep the left
    // one.
    scratch[k++] = compare_children(v[j], v[i]) < 0 ? v[j++] : v[i++];
  }
  while (i < mid) scratch[k++] = v[i++];
  while (j < hi) scratch[k++] = v[j++];
  for (k = lo; k < hi; ++k) v[k] = scratch[k];
}

}  // namespace

int compare_children(const ChildEntry& a, const ChildEntry& b) {
  if (recstore::date_decade(a.date) != 0 && recstore::date_decade(b.date) != 0) {
    const uint32_t da = recstore::date_order(a.date);
    const uint32_t db = recstore::date_order(b.date);
    if (da != db) return da < db ? -1 : 1;
  }
  // Mixed lists can form a circle: 1840 (number 3) precedes 1850 (number 1) by date, which
  // precedes an undated number 2, which precedes number 3.
  return a.number < b.number ? -1 : 1;
}

void sort_children(std::vector<ChildEntry>& children) {
  std::vector<ChildEntry> scratch(children.size());
  merge_sort(children, scratch, 0, children.size());
}

}  // namespace records
}  // namespace encoder
