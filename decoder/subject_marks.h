// Marks of the run on Subjects, by Subject number: what pass 1 and pass 3
// know of an individual beyond its record (whether a SEX line came, whether a
// NAME line gave its name). They are not stored in the database.
#pragma once

#include <cstdint>
#include <vector>

namespace decoder {

class SubjectMarks {
 public:
  void set(uint16_t subject, bool on = true) {
    if (subject >= marks_.size()) {
      if (!on) return;
      marks_.resize(static_cast<size_t>(subject) + 1, false);
    }
    marks_[subject] = on;
  }
  bool test(uint16_t subject) const { return subject < marks_.size() && marks_[subject]; }
  // The highest Subject number that may be marked, + 1.
  size_t size() const { return marks_.size(); }

 private:
  std::vector<bool> marks_;
};

}  // namespace decoder
