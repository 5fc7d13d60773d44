// A countdown that makes the Nth call from now fail, for the fault-injection
// seams of the file and allocation calls. Internal to the platform layer.
#pragma once

namespace platform {

class FaultCounter {
 public:
  // nth = 0 switches the injection off; 1 fails the next call.
  void arm(unsigned nth, bool persist) {
    countdown_ = nth;
    persist_ = persist;
    tripped_ = false;
  }
  // Called once per guarded call: true when this call is to fail.
  bool hit() {
    if (tripped_) return true;
    if (countdown_ == 0) return false;
    if (--countdown_ != 0) return false;
    tripped_ = persist_;
    return true;
  }

 private:
  unsigned countdown_ = 0;
  bool persist_ = false;
  bool tripped_ = false;
};

}  // namespace platform
