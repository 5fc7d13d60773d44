// The memory a program run gets, picked by one selector byte of a fuzz
// input, so that the fuzzer also drives the runs into the ends of memory:
//   bits 0-1: no expanded memory; the emulated manager with 64 pages and 255
//             handles; 8 pages and 4 handles; 256 pages and 2 handles
//   bits 2-4: no heap cap, or a cap of 16 KB << (value - 1)
#pragma once

#include <cstdint>

namespace fuzz {

class RunEnvironment {
 public:
  explicit RunEnvironment(uint8_t selector);
  // Back to no expanded memory and no cap. Aborts when the run left heap
  // blocks or expanded memory handles behind.
  ~RunEnvironment();
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;
};

}  // namespace fuzz
