// The emulated expanded memory manager (LIM EMS 4.0 as the store expects).
//
// The host has none, so by default the device is absent. ORVALE3_EMM=
// <pages>[,<handles>] switches the emulation on (pages of 16 KB in all;
// handles = allocations open at once, 255 when not given). The page frame is
// four 16 KB physical pages. Mapping really moves data: the frame page's
// contents are written back to the logical page it held and the new logical
// page is copied in, so an address kept across a fetch that shares its
// physical page reads another record, as on the real machine.
//
// Every function returns the manager's status byte: 0 = success, otherwise
// 0x80 software error, 0x83 invalid handle, 0x85 no handle left, 0x87 more
// pages than exist, 0x88 more pages than are free, 0x89 zero pages asked
// for, 0x8A logical page out of range, 0x8B physical page out of range. While
// the manager is absent every function but `probe_device` returns 0x80.
//
// ORVALE3_EMM is read at the first call. Pages and handles are 1..65535; a
// malformed value (or 0 pages) leaves the manager absent. Handle numbers are
// 1..handles; a released number is given out again.
#pragma once

#include <cstdint>

namespace platform {
namespace ems {

constexpr unsigned kPageBytes = 16384;
constexpr unsigned kPhysicalPages = 4;

// The DOS side of detection: opening the device "EMMXXXX0", IOCTL get device
// information (bit 7 set = character device) and get output status (0xFF =
// ready). `opened` false means the open failed and nothing else was tried.
struct DeviceProbe {
  bool opened = false;
  bool info_ok = false;
  uint16_t device_info = 0;
  bool status_ok = false;
  uint8_t output_status = 0;
};
DeviceProbe probe_device();

uint8_t get_page_frame(uint8_t** frame);             // 41h
uint8_t get_unallocated_pages(uint16_t* free_pages,  // 42h
                              uint16_t* total_pages);
uint8_t allocate_pages(uint16_t count, uint16_t* handle);  // 43h
uint8_t map_page(uint8_t physical, uint16_t logical,       // 44h
                 uint16_t handle);
uint8_t release_handle(uint16_t handle);  // 45h
uint8_t get_version(uint8_t* version);    // 46h: 0x40

// Tests: (re)configure the emulation as ORVALE3_EMM would (pages 0 = absent),
// dropping every handle; and make the Nth call of `map_page` from now fail
// with the given status (once, or with `persist` every call from it on; 0
// switches it off).
void configure_for_test(unsigned pages, unsigned handles = 255);
void inject_map_failure(unsigned nth, uint8_t status, bool persist = false);
// True when the mapping armed last has come (false: the run made fewer).
bool map_failure_fired();
// The same for `allocate_pages`: another program may take pages between the
// store's question for the free count and its allocation.
void inject_allocation_failure(unsigned nth, uint8_t status);
// Handles currently open (to check that everything was given back).
unsigned open_handles();
// Tests: forget the configuration and every handle, so that the next call
// reads ORVALE3_EMM again.
void reread_environment_for_test();

}  // namespace ems
}  // namespace platform
