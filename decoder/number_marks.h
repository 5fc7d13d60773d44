// A set of 16-bit numbers (Subjects, FamilyEntry indexes, XrefTable
// positions): what the passes know of a record beyond its fields (whether a
// SEX line described an individual, whether a child names a family). Nothing
// of it goes to the database.
#pragma once

#include <cstdint>
#include <vector>

namespace decoder {

class NumberMarks {
 public:
  void set(uint16_t n, bool on = true) {
    if (n >= marks_.size()) {
      if (!on) return;
      // Numbers mostly come in ascending order: grow by doubling.
      size_t size = marks_.size() < 64 ? 64 : marks_.size() * 2;
      if (size <= n) size = static_cast<size_t>(n) + 1;
      marks_.resize(size, false);
    }
    marks_[n] = on;
  }
  bool test(uint16_t n) const { return n < marks_.size() && marks_[n]; }
  // Every number marked is below this.
  size_t size() const { return marks_.size(); }

 private:
  std::vector<bool> marks_;
};

}  // namespace decoder
