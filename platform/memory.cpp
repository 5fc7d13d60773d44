// The guarded allocator: every block is linked into the list of its region
// and framed by guard words, so check_memory can walk and test them all.
//
// A block is [BlockHeader][the caller's bytes][guard after], one malloc.
// The header's links are sealed by a check value over the links, the size and
// the block's own address, so a walk never follows a pointer it cannot trust.
#include "platform/memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/fault.h"

namespace platform {
namespace {

constexpr uint32_t kBlockMagic = 0x6B6C4247u;
constexpr uint32_t kFreedMagic = 0x65657246u;  // a freed header, should it be seen again
constexpr uint32_t kListMagic = 0x7473694Cu;
constexpr uint64_t kGuardBefore = 0xA55AC33C96695AA5ull;
constexpr uint64_t kGuardAfter = 0x3CC3A55A69965AA5ull;
constexpr unsigned char kSentinel[4] = {0xA5, 0x5A, 0xC3, 0x3C};

struct alignas(std::max_align_t) BlockHeader {
  uint32_t magic;
  uint32_t region;
  size_t size;
  BlockHeader* prev;
  BlockHeader* next;
  uintptr_t link_check;
  uint64_t guard;  // last, so an underrun of the caller's bytes hits it first
};

struct BlockList {
  uint32_t magic;
  BlockHeader* head;
  size_t count;
  uintptr_t check;
};

// The bytes a write through a null pointer would change at the start of the
// data area on DOS; here a sentinel of the same size.
unsigned char g_sentinel[4] = {kSentinel[0], kSentinel[1], kSentinel[2], kSentinel[3]};

BlockList g_lists[2] = {{kListMagic, nullptr, 0, 0}, {kListMagic, nullptr, 0, 0}};
size_t g_in_use = 0;
size_t g_limit = 0;  // 0 = no cap
bool g_limit_known = false;
FaultCounter g_alloc_faults;

uintptr_t mix(uintptr_t a, uintptr_t b) {
  return (a ^ b) * static_cast<uintptr_t>(0x9E3779B97F4A7C15ull);
}

uintptr_t link_value(const BlockHeader* b) {
  uintptr_t v = mix(reinterpret_cast<uintptr_t>(b), b->size);
  v = mix(v, reinterpret_cast<uintptr_t>(b->prev));
  v = mix(v, reinterpret_cast<uintptr_t>(b->next));
  return mix(v, b->region);
}

// An empty list's value is 0, so the lists need no sealing before first use.
uintptr_t list_value(const BlockList& l) {
  return mix(reinterpret_cast<uintptr_t>(l.head), l.count);
}

void seal(BlockHeader* b) { b->link_check = link_value(b); }
void seal(BlockList& l) { l.check = list_value(l); }

bool links_sound(const BlockHeader* b) { return b->link_check == link_value(b); }

unsigned char* guard_after_of(BlockHeader* b) {
  return reinterpret_cast<unsigned char*>(b + 1) + b->size;
}

void write_guard_after(BlockHeader* b) {
  std::memcpy(guard_after_of(b), &kGuardAfter, sizeof kGuardAfter);
}

bool guard_after_sound(BlockHeader* b) {
  return std::memcmp(guard_after_of(b), &kGuardAfter, sizeof kGuardAfter) == 0;
}

BlockHeader* header_of(void* block) { return static_cast<BlockHeader*>(block) - 1; }

void link_block(BlockHeader* b) {
  BlockList& l = g_lists[b->region];
  b->prev = nullptr;
  b->next = l.head;
  if (l.head != nullptr) {
    l.head->prev = b;
    seal(l.head);
  }
  seal(b);
  l.head = b;
  ++l.count;
  seal(l);
}

void unlink_block(BlockHeader* b) {
  BlockList& l = g_lists[b->region];
  if (b->prev != nullptr) {
    b->prev->next = b->next;
    seal(b->prev);
  } else {
    l.head = b->next;
  }
  if (b->next != nullptr) {
    b->next->prev = b->prev;
    seal(b->next);
  }
  --l.count;
  seal(l);
}

// ORVALE3_HEAP as decimal kilobytes, read once. Malformed, 0 or too large
// for the host's sizes: no cap.
size_t heap_limit() {
  if (g_limit_known) return g_limit;
  g_limit_known = true;
  const char* text = std::getenv("ORVALE3_HEAP");
  if (text == nullptr || *text == '\0') return g_limit;
  size_t kb = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return g_limit;
    size_t digit = static_cast<size_t>(*p - '0');
    if (kb > (SIZE_MAX / 1024 - digit) / 10) return g_limit;
    kb = kb * 10 + digit;
  }
  g_limit = kb * 1024;
  return g_limit;
}

// True when `extra` more bytes stay within the cap once `released` are given back.
bool within_limit(size_t extra, size_t released) {
  size_t cap = heap_limit();
  if (cap == 0) return true;
  size_t base = g_in_use - released;
  return base <= cap && extra <= cap - base;
}

bool size_fits(size_t size) { return size <= SIZE_MAX - sizeof(BlockHeader) - sizeof kGuardAfter; }

// A block the allocator can safely act on: its own header and links intact.
bool usable(BlockHeader* b) {
  return b->magic == kBlockMagic && b->guard == kGuardBefore && links_sound(b);
}

unsigned region_index(Region region) { return region == Region::Near ? 0u : 1u; }

std::string check_list(unsigned region) {
  const std::string list_damaged = region == 0 ? "N3" : "F3";
  const std::string block_damaged = region == 0 ? "N4" : "F4";
  const BlockList& l = g_lists[region];
  if (l.magic != kListMagic || l.check != list_value(l)) return list_damaged;
  const BlockHeader* prev = nullptr;
  size_t seen = 0;
  // Each block is fully checked before its `next` is followed.
  for (BlockHeader* b = l.head; b != nullptr; b = b->next) {
    if (++seen > l.count) return list_damaged;
    if (b->magic != kBlockMagic || b->guard != kGuardBefore) return block_damaged;
    if (!links_sound(b) || b->prev != prev || b->region != region) return list_damaged;
    if (!guard_after_sound(b)) return block_damaged;
    prev = b;
  }
  return seen == l.count ? std::string() : list_damaged;
}

}  // namespace

void* guarded_alloc(size_t size, Region region) {
  if (g_alloc_faults.hit() || !within_limit(size, 0) || !size_fits(size)) return nullptr;
  void* raw = std::malloc(sizeof(BlockHeader) + size + sizeof kGuardAfter);
  if (raw == nullptr) return nullptr;
  BlockHeader* b = new (raw) BlockHeader();
  b->magic = kBlockMagic;
  b->region = region_index(region);
  b->size = size;
  b->guard = kGuardBefore;
  write_guard_after(b);
  link_block(b);
  g_in_use += size;
  return b + 1;
}

void* guarded_realloc(void* block, size_t size, Region region) {
  if (block == nullptr) return guarded_alloc(size, region);
  BlockHeader* b = header_of(block);
  if (!usable(b)) return nullptr;  // damaged: left for check_memory to report
  if (g_alloc_faults.hit() || !within_limit(size, b->size) || !size_fits(size)) return nullptr;
  size_t old_size = b->size;
  unlink_block(b);
  void* raw = std::realloc(b, sizeof(BlockHeader) + size + sizeof kGuardAfter);
  if (raw == nullptr) {
    link_block(b);  // realloc left the old block as it was
    return nullptr;
  }
  BlockHeader* nb = static_cast<BlockHeader*>(raw);
  nb->size = size;
  write_guard_after(nb);
  link_block(nb);
  g_in_use = g_in_use - old_size + size;
  return nb + 1;
}

void guarded_free(void* block) {
  if (block == nullptr) return;
  BlockHeader* b = header_of(block);
  // A block with a damaged header or links stays where it is: unlinking it
  // would follow pointers that cannot be trusted. check_memory reports it.
  if (!usable(b)) return;
  unlink_block(b);
  g_in_use -= b->size;
  b->magic = kFreedMagic;
  std::free(b);
}

size_t heap_in_use() { return g_in_use; }

void set_heap_limit(size_t bytes) {
  g_limit = bytes;
  g_limit_known = true;
}

void reread_heap_limit_for_test() {
  g_limit = 0;
  g_limit_known = false;
}

std::string check_memory() {
  if (std::memcmp(g_sentinel, kSentinel, sizeof kSentinel) != 0) return "Z";
  std::string code = check_list(0);
  if (code.empty()) code = check_list(1);
  return code;
}

void damage_guard_for_test(void* block) { guard_after_of(header_of(block))[0] ^= 0xFF; }

void damage_sentinel_for_test() { g_sentinel[0] = 0; }

void repair_sentinel_for_test() { std::memcpy(g_sentinel, kSentinel, sizeof kSentinel); }

void damage_block_list_for_test(Region region) { g_lists[region_index(region)].check ^= 1; }

void repair_block_list_for_test(Region region) { seal(g_lists[region_index(region)]); }

void inject_alloc_fault(unsigned nth, bool persist) { g_alloc_faults.arm(nth, persist); }

bool alloc_fault_fired() { return g_alloc_faults.fired(); }

}  // namespace platform
