#include "store_util.h"

#include "platform/ems.h"
#include "recstore/dbfile.h"

namespace store_test {

void set_up_store(recstore::RecordStore& store, unsigned ems_pages, unsigned ems_handles) {
  platform::ems::inject_map_failure(0, 0);
  platform::ems::configure_for_test(ems_pages, ems_handles);
  store.set_format_version(2);
  recstore::init_header(store);
  store.detect_ems();
}

}  // namespace store_test
