/*
 * Peels one volume off the input per pass and writes it before cutting the next.
 */
#include "fuzz/gedcom_input.h"

#include "fuzz/fuzz_util.h"
#include "recstore/volumes.h"

namespace fuzz {

unsigned write_volumes(const std::string& base, const uint8_t* data, size_t size) {
  static const std::string kSeparator = "\n~~VOL~~\n";
  constexpr unsigned kMaxVolumes = 4;
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  unsigned n = 0;
  // The body runs at least once: empty input gives an empty first volume plus the closing one, and
  // the result is 2.
  do {
    std::string bytes;
    if (n + 1 < kMaxVolumes) {
      at = split_at(at, end, kSeparator, &bytes);
    } else {
      bytes.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(end - at));
      at = end;
    }
    write_file(base + recstore::volume_extension(n), bytes);
    ++n;
  } while (at != end);
  write_file(base + recstore::volume_extension(n), std::string());
  return n + 1;
}

}  // namespace fuzz
