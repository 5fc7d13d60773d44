/*
 * Brings a record store to a known starting state before a test and puts the platform's test
 * settings back after it, so that one test's faults and limits do not reach the next.
 */
#include "store_util.h"

#include <gtest/gtest.h>

#include "platform/ems.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "recstore/dbfile.h"

namespace store_test {

void set_up_store(recstore::RecordStore& store, unsigned ems_pages, unsigned ems_handles) {
  platform::ems::inject_map_failure(0, 0);
  platform::ems::configure_for_test(ems_pages, ems_handles);
  store.set_format_version(2);
  recstore::init_header(store);
  store.detect_ems();
}

void tear_down_store(recstore::RecordStore& store) {
  // The store must give its handles back before they are counted and before the manager is
  // switched off.
  store.release_store();
  EXPECT_EQ(platform::ems::open_handles(), 0u);
  platform::ems::inject_map_failure(0, 0);
  platform::ems::configure_for_test(0);
  platform::set_heap_limit(0);
  platform::inject_alloc_fault(0);
  platform::inject_file_fault(0);
}

}  // namespace store_test
