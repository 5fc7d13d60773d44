// The guarded allocator and the memory check.
//
// Every block carries guard words before and after it; a 4-byte sentinel sits
// at the start of the program's static data. Near blocks are the programs'
// tables (slot arrays, xref blocks' directories, lists); far blocks are record
// pages, the cross-reference blocks and the family table.
//
// ORVALE3_HEAP=<kilobytes> caps what is handed out in all (near and far
// together, counted by requested size); by default there is no cap. The value
// is read at the first allocation; a malformed value, or 0, means no cap.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class Region { Near, Far };

// Returns null on failure (cap reached, host out of memory, or an injected
// fault). A size of 0 gives a valid unique block. Blocks are aligned for
// any type.
void* guarded_alloc(size_t size, Region region);
// Resizes a block (null: like guarded_alloc); keeps the region. Null on
// failure (also for a block whose header is damaged), with the old block
// untouched.
void* guarded_realloc(void* block, size_t size, Region region);
// Null is ignored. A block whose header or links are damaged is not given
// back (check_memory reports it); a damaged guard after it does not matter.
void guarded_free(void* block);

// Bytes handed out and not yet freed.
size_t heap_in_use();
// Sets the cap in bytes (0 = none), overriding ORVALE3_HEAP; for tests.
void set_heap_limit(size_t bytes);
// For tests: forget the cap, so that the next allocation reads ORVALE3_HEAP
// again.
void reread_heap_limit_for_test();

// Walks the sentinel and the live blocks. Returns "" when all is well, else
// the failure code: "Z" (sentinel), "N3" (near block list damaged), "N4"
// (damaged near block), "F3", "F4" (the same for far blocks).
std::string check_memory();

// Test hooks: damage the guard word after a live block, or the sentinel.
void damage_guard_for_test(void* block);
void damage_sentinel_for_test();
void repair_sentinel_for_test();
// Test hooks: damage or repair the start of a region's block list.
void damage_block_list_for_test(Region region);
void repair_block_list_for_test(Region region);

// Fault injection: the Nth allocation from now fails (1 = the next one); 0 off.
void inject_alloc_fault(unsigned nth, bool persist = false);
// True when the allocation armed last has come (false: the run made fewer).
bool alloc_fault_fired();

}  // namespace platform
