// The emulated expanded memory manager: detection, statuses, and mapping
// that really moves data.
#include "platform/ems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "env_util.h"

namespace {

namespace ems = platform::ems;
using ems::kPageBytes;

// Each test starts with an emulated manager of 8 pages and 3 handles, no armed failure, and frame_
// pointing at the page frame. The emulation is global state, so TearDown disarms the failure and
// sets the page count to 0, which makes the manager absent for whatever runs next.
class EmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ems::inject_map_failure(0, 0);
    // AllocationStatuses is worked out from these two numbers: 8 pages in all, at most 3 handles
    // open at once.
    ems::configure_for_test(8, 3);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null frame_.
    ASSERT_EQ(ems::get_page_frame(&frame_), 0);
  }
  void TearDown() override {
    ems::inject_map_failure(0, 0);
    ems::configure_for_test(0);
  }
  // Physical pages lie one after another in the frame, so page 2 starts at 2 * kPageBytes. Valid
  // numbers are 0 to 3; map_page refuses 4.
  uint8_t* page(unsigned physical) { return frame_ + physical * kPageBytes; }
  // EXPECT is used because ASSERT macros cannot be used in a function that returns a value. If the
  // allocation fails, h stays 0, which is not an open handle, so later calls with it fail as well.
  uint16_t allocate(uint16_t count) {
    uint16_t h = 0;
    EXPECT_EQ(ems::allocate_pages(count, &h), 0) << count;
    return h;
  }
  uint8_t* frame_ = nullptr;
};

TEST_F(EmsTest, AbsentManager) {
  // Undoes the configuration from SetUp; with no pages both the device probe and the direct calls
  // must report absence.
  ems::configure_for_test(0);
  ems::DeviceProbe probe = ems::probe_device();
  EXPECT_FALSE(probe.opened);
  EXPECT_FALSE(probe.info_ok);
  EXPECT_FALSE(probe.status_ok);
  uint8_t version = 0;
  uint16_t h = 0;
  EXPECT_EQ(ems::get_version(&version), 0x80);
  EXPECT_EQ(ems::allocate_pages(1, &h), 0x80);
  EXPECT_EQ(ems::map_page(0, 0, 1), 0x80);
}

TEST_F(EmsTest, PresentManagerIsDetectedAsVersion40) {
  ems::DeviceProbe probe = ems::probe_device();
  EXPECT_TRUE(probe.opened);
  EXPECT_TRUE(probe.info_ok);
  // Only bit 7 of the device word is checked; the other bits are left open.
  EXPECT_TRUE(probe.device_info & 0x80);
  EXPECT_TRUE(probe.status_ok);
  EXPECT_EQ(probe.output_status, 0xFF);
  uint8_t version = 0;
  ASSERT_EQ(ems::get_version(&version), 0);
  EXPECT_EQ(version, 0x40);
  EXPECT_NE(frame_, nullptr);
  uint16_t free_pages = 0, total = 0;
  ASSERT_EQ(ems::get_unallocated_pages(&free_pages, &total), 0);
  EXPECT_EQ(free_pages, 8);
  EXPECT_EQ(total, 8);
}

// Free pages go 8, 3, 2, 0 as a, b and c are taken, then back to 5 when a is released. The refused
// calls in between must not change these counts.
TEST_F(EmsTest, AllocationStatuses) {
  uint16_t h = 0;
  EXPECT_EQ(ems::allocate_pages(0, &h), 0x89);
  // 9 exceeds both the total and the free count; the total is tested first, so the status is 0x87
  // and not 0x88.
  EXPECT_EQ(ems::allocate_pages(9, &h), 0x87);  // more than exist
  uint16_t a = allocate(5);
  EXPECT_EQ(ems::allocate_pages(4, &h), 0x88);  // more than are free
  uint16_t b = allocate(1);
  uint16_t c = allocate(2);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(ems::open_handles(), 3u);
  // Here no page is free either, so 0x85 also shows that the handle limit is tested before the
  // free pages.
  EXPECT_EQ(ems::allocate_pages(1, &h), 0x85);  // every handle in use
  uint16_t free_pages = 0, total = 0;
  ASSERT_EQ(ems::get_unallocated_pages(&free_pages, &total), 0);
  EXPECT_EQ(free_pages, 0);

  EXPECT_EQ(ems::release_handle(a), 0);
  EXPECT_EQ(ems::release_handle(a), 0x83);  // not open any more
  EXPECT_EQ(ems::release_handle(0), 0x83);
  EXPECT_EQ(ems::release_handle(200), 0x83);
  // The three refused releases closed nothing: only b and c remain.
  EXPECT_EQ(ems::open_handles(), 2u);
  ASSERT_EQ(ems::get_unallocated_pages(&free_pages, &total), 0);
  EXPECT_EQ(free_pages, 5);
  // The new handle may reuse the number of a, so it is compared only with the two that are still
  // open.
  uint16_t d = allocate(5);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  ems::configure_for_test(8, 3);  // drops every handle
  EXPECT_EQ(ems::open_handles(), 0u);
  EXPECT_EQ(ems::map_page(0, 0, d), 0x83);
}

// The handle owns logical pages 0 and 1, and the frame has physical pages 0 to 3; each refused
// call steps just outside one of these ranges.
TEST_F(EmsTest, MappingStatuses) {
  uint16_t h = allocate(2);
  EXPECT_EQ(ems::map_page(0, 0, h), 0);
  EXPECT_EQ(ems::map_page(3, 1, h), 0);
  EXPECT_EQ(ems::map_page(0, 2, h), 0x8A);
  // 0xFFFF is refused like any other page number past the end; it is not taken as a request to
  // unmap.
  EXPECT_EQ(ems::map_page(0, 0xFFFF, h), 0x8A);
  EXPECT_EQ(ems::map_page(4, 0, h), 0x8B);
  // h is the only open handle, so its successor cannot be open.
  EXPECT_EQ(ems::map_page(0, 0, h + 1), 0x83);
  EXPECT_EQ(ems::map_page(0, 0, 0), 0x83);
}

TEST_F(EmsTest, MappingMovesDataAndStaleAddressesReadOtherPages) {
  uint16_t h = allocate(2);
  ASSERT_EQ(ems::map_page(0, 0, h), 0);
  uint8_t* record = page(0) + 100;  // an address kept across a later fetch
  std::memset(page(0), 'A', kPageBytes);
  // Replacing the page in the frame has to save the 'A' bytes first, or mapping logical page 0
  // again below could not bring them back.
  ASSERT_EQ(ems::map_page(0, 1, h), 0);
  EXPECT_EQ(*record, 0);  // logical page 1 is fresh: the record is gone
  std::memset(page(0), 'B', kPageBytes);
  ASSERT_EQ(ems::map_page(0, 0, h), 0);
  EXPECT_EQ(*record, 'A');
  EXPECT_EQ(page(0)[kPageBytes - 1], 'A');
  ASSERT_EQ(ems::map_page(0, 0, h), 0);  // mapping it again keeps what was written
  EXPECT_EQ(*record, 'A');

  // Another physical page shows its own logical page, independently.
  uint16_t other = allocate(1);
  ASSERT_EQ(ems::map_page(2, 0, other), 0);
  std::memset(page(2), 'C', kPageBytes);
  // Logical page 1 was last seen in physical page 0, filled with 'B'; those bytes were saved when
  // logical page 0 took its place.
  ASSERT_EQ(ems::map_page(1, 1, h), 0);
  EXPECT_EQ(page(1)[0], 'B');
  EXPECT_EQ(page(2)[0], 'C');
  EXPECT_EQ(page(0)[0], 'A');

  // The same logical page shown twice: the second copy has the newest bytes.
  page(0)[5] = 'N';
  // The 'N' was written straight into the frame and logical page 0 is still mapped there, so this
  // call must take the bytes from the frame and not from an older stored copy.
  ASSERT_EQ(ems::map_page(3, 0, h), 0);
  EXPECT_EQ(page(3)[5], 'N');
}

TEST_F(EmsTest, ReleaseUnmapsTheFramePages) {
  uint16_t h = allocate(1);
  ASSERT_EQ(ems::map_page(0, 0, h), 0);
  std::memset(page(0), 'X', kPageBytes);
  ASSERT_EQ(ems::release_handle(h), 0);
  // The frame page no longer belongs to the released pages: mapping a new
  // handle's page there writes nothing back and shows the new page.
  uint16_t fresh = allocate(1);
  ASSERT_EQ(ems::map_page(0, 0, fresh), 0);
  EXPECT_EQ(page(0)[0], 0);
  // The new handle may have received the released number, in which case h is open again; handle 0
  // then stands in, as it is never open.
  EXPECT_EQ(ems::map_page(1, 0, h == fresh ? 0 : h), 0x83);
}

TEST_F(EmsTest, InjectedMapFailureHitsTheNthCall) {
  uint16_t h = allocate(2);
  ASSERT_EQ(ems::map_page(0, 0, h), 0);
  page(0)[0] = 'A';
  // Counting starts at arming: the first map below succeeds, the second fails with 0x80, and the
  // third succeeds because the failure fires once.
  ems::inject_map_failure(2, 0x80);
  EXPECT_EQ(ems::map_page(0, 0, h), 0);
  EXPECT_EQ(ems::map_page(0, 1, h), 0x80);
  EXPECT_EQ(page(0)[0], 'A');  // a failed call moved nothing
  EXPECT_EQ(ems::map_page(0, 1, h), 0);
  EXPECT_EQ(page(0)[0], 0);
}

TEST_F(EmsTest, PersistentMapFailureAndWhetherTheArmedCallCame) {
  uint16_t h = allocate(2);
  // With the third argument true, the 2nd call and those after it fail until the failure is
  // disarmed. The fired flag turns true only when the 2nd call comes, and disarming clears it.
  ems::inject_map_failure(2, 0x88, true);
  EXPECT_FALSE(ems::map_failure_fired());
  EXPECT_EQ(ems::map_page(0, 0, h), 0);
  EXPECT_FALSE(ems::map_failure_fired());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ems::map_page(0, 1, h), 0x88) << i;
  EXPECT_TRUE(ems::map_failure_fired());
  ems::inject_map_failure(0, 0);
  EXPECT_FALSE(ems::map_failure_fired());
  EXPECT_EQ(ems::map_page(0, 1, h), 0);
}

// The variable holds a page count and optionally a comma and a handle count, which defaults to
// 255. A malformed, zero or too large value leaves the manager absent.
TEST_F(EmsTest, EnvironmentSwitchesTheEmulationOn) {
  struct Case {
    const char* value;
    uint16_t pages;  // 0: absent
    unsigned handles;
  } const cases[] = {
      {"16,2", 16, 2}, {"16", 16, 255}, {"65535,1", 65535, 1}, {"0", 0, 0},    {"", 0, 0},
      {"abc", 0, 0},   {"16,", 0, 0},   {",16", 0, 0},         {"16,x", 0, 0}, {"16,0", 0, 0},
      {"70000", 0, 0}, {"16;2", 0, 0},  {nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    platform_test::ScopedEnv emm("ORVALE3_EMM", c.value);
    // Handles opened in the previous pass are not released, so this reread must start with none
    // open for the counts below to hold.
    ems::reread_environment_for_test();
    const char* label = c.value == nullptr ? "(unset)" : c.value;
    EXPECT_EQ(ems::probe_device().opened, c.pages != 0) << label;
    if (c.pages == 0) continue;
    uint16_t free_pages = 0, total = 0;
    ASSERT_EQ(ems::get_unallocated_pages(&free_pages, &total), 0);
    EXPECT_EQ(total, c.pages) << label;
    // The limit of 300 in the loop is above the default of 255 handles, so it only stops a runaway
    // loop.
    unsigned opened = 0;
    uint16_t h = 0;
    while (opened < 300 && ems::allocate_pages(1, &h) == 0) ++opened;
    // The scarcer resource ends the loop and decides the status: "16,2" stops after 2 handles with
    // 0x85, while "16" uses up its 16 pages first and gives 0x88.
    EXPECT_EQ(opened, std::min<unsigned>(c.handles, c.pages)) << label;
    EXPECT_EQ(ems::allocate_pages(1, &h), c.handles < c.pages ? 0x85 : 0x88) << label;
  }
}

}  // namespace
