/*
 * Applies process-wide memory limits for one object's lifetime, so whatever the run allocates must
 * be freed before that object is destroyed.
 */
#include "fuzz/run_env.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ems.h"
#include "platform/memory.h"

namespace fuzz {
namespace {

struct EmsSetting {
  unsigned pages;
  unsigned handles;
};
constexpr EmsSetting kEmsSettings[4] = {{0, 0}, {64, 255}, {8, 4}, {256, 2}};

}  // namespace

RunEnvironment::RunEnvironment(uint8_t selector) {
  const EmsSetting& ems = kEmsSettings[selector & 3];
  platform::ems::configure_for_test(ems.pages, ems.handles);
  unsigned cap = (selector >> 2) & 7;
  // Selector 0x0E gives 8 pages, 4 handles and 16 KB << 2 = 64 KB.
  platform::set_heap_limit(cap == 0 ? 0 : (size_t{16} * 1024) << (cap - 1));
}

RunEnvironment::~RunEnvironment() {
  // Both counts are read first, because reconfiguring the manager resets its open handle count to
  // zero.
  size_t left = platform::heap_in_use();
  unsigned handles = platform::ems::open_handles();
  platform::set_heap_limit(0);
  platform::ems::configure_for_test(0);
  if (left != 0 || handles != 0) {
    std::fprintf(stderr, "run left %zu heap bytes and %u expanded memory handles behind\n", left,
                 handles);
    std::abort();
  }
}

}  // namespace fuzz
