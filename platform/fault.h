// A countdown that makes the Nth call from now fail, for the fault-injection
// seams of the file and allocation calls, and the small disk of the file
// seam. Internal to the platform layer.
#pragma once

#include <cstddef>

namespace platform {

class FaultCounter {
 public:
  // nth = 0 switches the injection off; 1 fails the next call.
  void arm(unsigned nth, bool persist) {
    countdown_ = nth;
    persist_ = persist;
    tripped_ = false;
    fired_ = false;
  }
  // Called once per guarded call: true when this call is to fail.
  bool hit() {
    if (tripped_) return true;
    if (countdown_ == 0) return false;
    if (--countdown_ != 0) return false;
    tripped_ = persist_;
    fired_ = true;
    return true;
  }
  // True once the armed call has come since `arm`: a run that made fewer
  // calls never reached it.
  bool fired() const { return fired_; }

 private:
  unsigned countdown_ = 0;
  bool persist_ = false;
  bool tripped_ = false;
  bool fired_ = false;
};

// How many of the `n` bytes that the open file `fd` is about to write at its
// position still fit on the test's small disk: `n` when no small disk is set
// or the file does not lie on it.
size_t small_disk_room(int fd, size_t n);

}  // namespace platform
