// The guarded allocator: the cap, fault injection, and every check_memory code.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "env_util.h"

namespace {

using platform::check_memory;
using platform::guarded_alloc;
using platform::guarded_free;
using platform::guarded_realloc;
using platform::heap_in_use;
using platform::Region;

// The allocator's cap, fault and counters are global, so each test starts with no cap and ends
// with no cap and no fault. Byte counts are compared with base_, what was in use at the start,
// because other code may already hold guarded blocks. TearDown fails a test that leaks a block or
// leaves damage behind.
class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A limit of 0 means no cap.
    platform::set_heap_limit(0);
    base_ = heap_in_use();
    ASSERT_EQ(check_memory(), "");
  }
  void TearDown() override {
    platform::set_heap_limit(0);
    platform::inject_alloc_fault(0);
    EXPECT_EQ(heap_in_use(), base_);  // every test gives its blocks back
    EXPECT_EQ(check_memory(), "");
  }
  size_t base_ = 0;
};

TEST_F(MemoryTest, BlocksAreUsableAlignedAndCounted) {
  char* a = static_cast<char*>(guarded_alloc(100, Region::Near));
  // A request for zero bytes still yields a distinct, non-null block that has to be freed; it adds
  // nothing to the count, which stays at base_ + 100.
  void* zero1 = guarded_alloc(0, Region::Far);
  void* zero2 = guarded_alloc(0, Region::Far);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(zero1, nullptr);
  EXPECT_NE(zero1, zero2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u);
  std::memset(a, 0xEE, 100);  // all of it is ours; the guards are untouched
  EXPECT_EQ(heap_in_use(), base_ + 100);
  EXPECT_EQ(check_memory(), "");

  char* b = static_cast<char*>(guarded_realloc(a, 5000, Region::Near));
  ASSERT_NE(b, nullptr);
  // A char literal is compared with a char, so the result does not depend on whether char is
  // signed.
  EXPECT_EQ(b[0], '\xEE');
  EXPECT_EQ(b[99], '\xEE');
  EXPECT_EQ(heap_in_use(), base_ + 5000);
  // The region argument is ignored for an existing block: the code below is "N4", near, although
  // Far was passed here.
  char* c = static_cast<char*>(guarded_realloc(b, 10, Region::Far));  // keeps its region
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c[9], '\xEE');
  platform::damage_guard_for_test(c);
  EXPECT_EQ(check_memory(), "N4");
  guarded_free(c);  // a damaged guard after the block does not keep it
  guarded_free(zero1);
  guarded_free(zero2);
  guarded_free(nullptr);
  void* fresh = guarded_realloc(nullptr, 8, Region::Far);
  EXPECT_NE(fresh, nullptr);
  guarded_free(fresh);
  // The header and guards come on top of the requested size; for SIZE_MAX that sum would wrap
  // round, so the request must be refused.
  EXPECT_EQ(guarded_alloc(SIZE_MAX, Region::Far), nullptr);
}

TEST_F(MemoryTest, CapCountsRequestedBytesOfBothRegions) {
  // The cap covers what is already in use, hence base_ plus 1000. From there 600 + 401 is refused
  // and 600 + 400 fits exactly.
  platform::set_heap_limit(base_ + 1000);
  void* a = guarded_alloc(600, Region::Near);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(guarded_alloc(401, Region::Far), nullptr);
  void* b = guarded_alloc(400, Region::Far);  // exactly the cap
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(guarded_alloc(1, Region::Near), nullptr);
  void* z = guarded_alloc(0, Region::Near);  // nothing more asked for
  EXPECT_NE(z, nullptr);
  guarded_free(z);

  std::memset(b, 'b', 400);
  // The result is not stored in b: on refusal the old block stays valid and is still the caller's
  // to free.
  EXPECT_EQ(guarded_realloc(b, 401, Region::Far), nullptr);  // old block untouched
  EXPECT_EQ(static_cast<char*>(b)[399], 'b');
  // The old size is taken off before the cap is tested: 600 + 200 passes, whereas counting both
  // copies, 600 + 400 + 200, would not.
  b = guarded_realloc(b, 200, Region::Far);
  ASSERT_NE(b, nullptr);
  void* c = guarded_alloc(200, Region::Near);  // the shrink gave 200 back
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(guarded_alloc(1, Region::Near), nullptr);
  guarded_free(a);
  guarded_free(b);
  guarded_free(c);
  void* whole = guarded_alloc(1000, Region::Near);  // freeing gave it all back
  EXPECT_NE(whole, nullptr);
  guarded_free(whole);
}

TEST_F(MemoryTest, HeapVariableIsReadOnceInKilobytes) {
  // Only a plain decimal number of kilobytes sets a cap; 0, an empty value, trailing letters, a
  // sign or an overflow all mean none.
  struct Case {
    const char* value;
    size_t cap;  // 0: none
  } const cases[] = {{"2", 2048}, {"0", 0},  {"", 0},
                     {"12k", 0},  {"-1", 0}, {"99999999999999999999999", 0}};
  for (const Case& c : cases) {
    platform_test::ScopedEnv heap("ORVALE3_HEAP", c.value);
    platform::reread_heap_limit_for_test();
    // Without a cap, 1 MiB serves as a request that should succeed. With one, the request fills it
    // to the last byte, so that one more byte decides.
    size_t room = c.cap == 0 ? 1 << 20 : c.cap - base_;
    void* fits = guarded_alloc(room, Region::Far);
    EXPECT_NE(fits, nullptr) << c.value;
    void* over = guarded_alloc(1, Region::Far);
    EXPECT_EQ(over == nullptr, c.cap != 0) << c.value;
    // Null when the cap refused the byte; guarded_free accepts that.
    guarded_free(over);
    guarded_free(fits);
  }
  platform_test::ScopedEnv heap("ORVALE3_HEAP", "1");
  platform::reread_heap_limit_for_test();
  // The subtraction is unsigned, so this test needs base_ to be no more than 1024.
  void* first = guarded_alloc(1024 - base_, Region::Near);
  ASSERT_NE(first, nullptr);
  {
    platform_test::ScopedEnv wider("ORVALE3_HEAP", "100");  // not read again
    EXPECT_EQ(guarded_alloc(1, Region::Near), nullptr);
  }
  // Goes from a full 1 KB cap to no cap, so the next byte is granted although the variable still
  // says 1.
  platform::set_heap_limit(0);  // overrides the variable
  void* more = guarded_alloc(1, Region::Near);
  EXPECT_NE(more, nullptr);
  guarded_free(more);
  guarded_free(first);
}

TEST_F(MemoryTest, InjectedAllocationFaults) {
  platform::inject_alloc_fault(2);
  void* a = guarded_alloc(8, Region::Near);
  EXPECT_NE(a, nullptr);
  // A realloc counts as an allocation. When it fails, a keeps its block, which is freed at the
  // end.
  EXPECT_EQ(guarded_realloc(a, 16, Region::Near), nullptr);  // the 2nd allocation
  void* b = guarded_alloc(8, Region::Near);
  EXPECT_NE(b, nullptr);
  // Persistent: the 1st allocation and those after it fail until the fault is disarmed.
  platform::inject_alloc_fault(1, true);
  EXPECT_EQ(guarded_alloc(8, Region::Far), nullptr);
  EXPECT_EQ(guarded_alloc(8, Region::Far), nullptr);
  platform::inject_alloc_fault(0);
  void* c = guarded_alloc(8, Region::Far);
  EXPECT_NE(c, nullptr);
  guarded_free(a);
  guarded_free(b);
  guarded_free(c);
}

TEST_F(MemoryTest, FiredTellsWhetherTheArmedAllocationCame) {
  platform::inject_alloc_fault(2);
  void* a = guarded_alloc(8, Region::Near);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(platform::alloc_fault_fired());
  EXPECT_EQ(guarded_alloc(8, Region::Near), nullptr);
  EXPECT_TRUE(platform::alloc_fault_fired());
  // Never reached, as no third allocation follows; TearDown disarms it.
  platform::inject_alloc_fault(3);
  EXPECT_FALSE(platform::alloc_fault_fired()) << "arming starts afresh";
  guarded_free(a);
}

// The letter names the region and the digit the damage: 3 for the block list, 4 for a guard.
// Damage is added step by step without repairing the earlier kind, which shows which code is
// reported first.
TEST_F(MemoryTest, CheckCodesInTheirOrder) {
  unsigned char* near_block = static_cast<unsigned char*>(guarded_alloc(32, Region::Near));
  unsigned char* far_block = static_cast<unsigned char*>(guarded_alloc(32, Region::Far));
  void* other = guarded_alloc(32, Region::Near);
  ASSERT_NE(near_block, nullptr);
  ASSERT_NE(far_block, nullptr);

  // A real overrun and underrun by one byte are caught by the guards.
  far_block[32] ^= 1;
  // Index 32 is the first byte past the 32-byte block. Flipping one bit damages the guard, and
  // flipping it again restores it exactly.
  EXPECT_EQ(check_memory(), "F4");
  far_block[32] ^= 1;
  near_block[-1] ^= 1;
  EXPECT_EQ(check_memory(), "N4");
  // Damage in front of the block makes realloc refuse it and leave it where it is, so the pointer
  // stays good for the free at the end.
  EXPECT_EQ(guarded_realloc(near_block, 64, Region::Near), nullptr);  // damaged: refused
  near_block[-1] ^= 1;
  EXPECT_EQ(check_memory(), "");

  platform::damage_block_list_for_test(Region::Far);
  EXPECT_EQ(check_memory(), "F3");
  platform::damage_block_list_for_test(Region::Near);
  // Both lists are damaged at this point, and only the near one is reported.
  EXPECT_EQ(check_memory(), "N3");  // near before far
  platform::damage_sentinel_for_test();
  EXPECT_EQ(check_memory(), "Z");  // the sentinel first of all
  platform::repair_sentinel_for_test();
  platform::repair_block_list_for_test(Region::Near);
  platform::repair_block_list_for_test(Region::Far);
  EXPECT_EQ(check_memory(), "");

  // Links that no longer fit together are list damage. (This knows the
  // header: 48 bytes, the link words from offset 16.)
  unsigned char saved[64];
  // A copy of the whole header, because the overwritten links cannot be worked out again
  // afterwards.
  std::memcpy(saved, near_block - 48, 48);
  std::memset(near_block - 48 + 16, 0x5A, 8);  // the link words of the header
  // Only bytes 16 to 23 of the header changed, not the guard byte just before the block, so the
  // code is 3 and not 4.
  EXPECT_EQ(check_memory(), "N3");
  // The links must be whole again before the blocks are freed and TearDown checks the heap.
  std::memcpy(near_block - 48, saved, 48);
  EXPECT_EQ(check_memory(), "");

  guarded_free(near_block);
  guarded_free(far_block);
  guarded_free(other);
}

}  // namespace
