// The emulated expanded memory manager: handles own logical pages in host
// memory, and the page frame holds copies that mapping moves in and out.
#include "platform/ems.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/fault.h"

namespace platform {
namespace ems {
namespace {

constexpr uint8_t kOk = 0x00;
constexpr uint8_t kSoftwareError = 0x80;
constexpr uint8_t kBadHandle = 0x83;
constexpr uint8_t kNoHandleLeft = 0x85;
constexpr uint8_t kMorePagesThanExist = 0x87;
constexpr uint8_t kMorePagesThanFree = 0x88;
constexpr uint8_t kZeroPages = 0x89;
constexpr uint8_t kLogicalOutOfRange = 0x8A;
constexpr uint8_t kPhysicalOutOfRange = 0x8B;

constexpr uint8_t kVersion = 0x40;        // 4.0
constexpr uint16_t kDeviceInfo = 0xC080;  // a character device (bit 7) taking IOCTL
constexpr uint8_t kOutputReady = 0xFF;
constexpr unsigned kDefaultHandles = 255;
constexpr unsigned kMaxCount = 0xFFFF;  // pages and handles are 16-bit numbers

struct Handle {
  bool open = false;
  uint16_t pages = 0;
  std::vector<uint8_t> data;  // pages * kPageBytes
};

// What a physical page of the frame shows; handle 0 = nothing.
struct Mapping {
  uint16_t handle = 0;
  uint16_t logical = 0;
};

struct Manager {
  bool configured = false;
  unsigned total_pages = 0;  // 0 = no manager
  unsigned max_handles = 0;
  unsigned used_pages = 0;
  unsigned open_count = 0;
  std::vector<Handle> handles{1};  // index = handle number; 0 is never handed out
  std::vector<uint16_t> free_ids;  // released numbers, used again first
  Mapping frame_map[kPhysicalPages];
};

Manager g_emm;
alignas(16) uint8_t g_frame[kPhysicalPages * kPageBytes];
FaultCounter g_map_faults;
uint8_t g_map_fault_status = kSoftwareError;
FaultCounter g_alloc_faults;
uint8_t g_alloc_fault_status = kSoftwareError;

// Decimal digits up to the end or `stop`; false when there are none, another
// character comes first, or the value exceeds kMaxCount.
bool parse_count(const char*& p, char stop, unsigned* out) {
  unsigned value = 0;
  const char* start = p;
  for (; *p != '\0' && *p != stop; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    if (value > kMaxCount) return false;
  }
  if (p == start) return false;
  *out = value;
  return true;
}

void reset(unsigned pages, unsigned handles) {
  g_emm = Manager();
  g_emm.configured = true;
  g_emm.total_pages = pages > kMaxCount ? kMaxCount : pages;
  g_emm.max_handles = handles > kMaxCount ? kMaxCount : handles;
}

// ORVALE3_EMM=<pages>[,<handles>], read at the first call; a malformed value
// leaves the manager absent.
Manager& emm() {
  if (g_emm.configured) return g_emm;
  unsigned pages = 0;
  unsigned handles = kDefaultHandles;
  const char* p = std::getenv("ORVALE3_EMM");
  if (p != nullptr && parse_count(p, ',', &pages)) {
    if (*p == ',') {
      ++p;
      if (!parse_count(p, '\0', &handles) || handles == 0) pages = 0;
    }
  } else {
    pages = 0;
  }
  reset(pages, handles);
  return g_emm;
}

bool present() { return emm().total_pages != 0; }

Handle* find_handle(uint16_t handle) {
  Manager& m = emm();
  if (handle == 0 || handle >= m.handles.size() || !m.handles[handle].open) return nullptr;
  return &m.handles[handle];
}

uint8_t* frame_page(unsigned physical) { return g_frame + physical * kPageBytes; }

uint8_t* logical_page(Handle& h, uint16_t logical) {
  return h.data.data() + size_t{logical} * kPageBytes;
}

// The frame page's bytes go back to the logical page it shows.
void write_back(unsigned physical) {
  Mapping& at = g_emm.frame_map[physical];
  if (at.handle == 0) return;
  std::memcpy(logical_page(g_emm.handles[at.handle], at.logical), frame_page(physical), kPageBytes);
}

}  // namespace

DeviceProbe probe_device() {
  DeviceProbe probe;
  if (!present()) return probe;
  probe.opened = true;
  probe.info_ok = true;
  probe.device_info = kDeviceInfo;
  probe.status_ok = true;
  probe.output_status = kOutputReady;
  return probe;
}

uint8_t get_page_frame(uint8_t** frame) {
  if (!present()) return kSoftwareError;
  *frame = g_frame;
  return kOk;
}

uint8_t get_unallocated_pages(uint16_t* free_pages, uint16_t* total_pages) {
  if (!present()) return kSoftwareError;
  *free_pages = static_cast<uint16_t>(g_emm.total_pages - g_emm.used_pages);
  *total_pages = static_cast<uint16_t>(g_emm.total_pages);
  return kOk;
}

uint8_t allocate_pages(uint16_t count, uint16_t* handle) {
  if (!present()) return kSoftwareError;
  Manager& m = g_emm;
  if (g_alloc_faults.hit()) return g_alloc_fault_status;
  if (m.open_count >= m.max_handles) return kNoHandleLeft;
  if (count == 0) return kZeroPages;
  if (count > m.total_pages) return kMorePagesThanExist;
  if (count > m.total_pages - m.used_pages) return kMorePagesThanFree;
  // Released numbers are given out again before new ones, so numbers stay
  // within 1..max_handles.
  bool reuse = !m.free_ids.empty();
  uint16_t id = reuse ? m.free_ids.back() : static_cast<uint16_t>(m.handles.size());
  std::vector<uint8_t> data;
  try {
    data.assign(size_t{count} * kPageBytes, 0);
    if (!reuse) m.handles.emplace_back();
  } catch (const std::bad_alloc&) {
    return kSoftwareError;  // the host has no room for the pages
  }
  if (reuse) m.free_ids.pop_back();
  m.handles[id].data = std::move(data);
  m.handles[id].open = true;
  m.handles[id].pages = count;
  m.used_pages += count;
  ++m.open_count;
  *handle = id;
  return kOk;
}

uint8_t map_page(uint8_t physical, uint16_t logical, uint16_t handle) {
  if (!present()) return kSoftwareError;
  if (g_map_faults.hit()) return g_map_fault_status;
  Handle* h = find_handle(handle);
  if (h == nullptr) return kBadHandle;
  if (logical >= h->pages) return kLogicalOutOfRange;
  if (physical >= kPhysicalPages) return kPhysicalOutOfRange;
  Mapping& at = g_emm.frame_map[physical];
  if (at.handle == handle && at.logical == logical) return kOk;  // already shown
  write_back(physical);
  // A copy cannot alias: if another frame page shows the same logical page,
  // its bytes are the newest and go back before the copy in.
  for (unsigned other = 0; other < kPhysicalPages; ++other) {
    const Mapping& o = g_emm.frame_map[other];
    if (other != physical && o.handle == handle && o.logical == logical) write_back(other);
  }
  std::memcpy(frame_page(physical), logical_page(*h, logical), kPageBytes);
  at.handle = handle;
  at.logical = logical;
  return kOk;
}

uint8_t release_handle(uint16_t handle) {
  if (!present()) return kSoftwareError;
  Handle* h = find_handle(handle);
  if (h == nullptr) return kBadHandle;
  // Frame pages showing this handle's pages now show nothing; their bytes are
  // not written anywhere.
  for (Mapping& at : g_emm.frame_map) {
    if (at.handle == handle) at = Mapping();
  }
  g_emm.used_pages -= h->pages;
  --g_emm.open_count;
  *h = Handle();
  g_emm.free_ids.push_back(handle);
  return kOk;
}

uint8_t get_version(uint8_t* version) {
  if (!present()) return kSoftwareError;
  *version = kVersion;
  return kOk;
}

void configure_for_test(unsigned pages, unsigned handles) { reset(pages, handles); }

void inject_map_failure(unsigned nth, uint8_t status, bool persist) {
  g_map_faults.arm(nth, persist);
  g_map_fault_status = status;
}

void inject_allocation_failure(unsigned nth, uint8_t status) {
  g_alloc_faults.arm(nth, false);
  g_alloc_fault_status = status;
}

bool map_failure_fired() { return g_map_faults.fired(); }

unsigned open_handles() { return emm().open_count; }

void reread_environment_for_test() { g_emm = Manager(); }

}  // namespace ems
}  // namespace platform
