// bench_gen: writes a deterministic GEDCOM file of N people for the benchmark.
//   bench_gen [--utf8] N OUTFILE [SEED]
// --utf8 writes the same people with their accented letters in UTF-8 (and
// CHAR UTF-8) instead of ANSEL.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/gen/emit.h"
#include "bench/gen/pools.h"
#include "bench/gen/tree.h"

namespace {

// A database holds at most 65534 Subjects, title records included; each
// level-0 source makes one title record.
constexpr unsigned long kMaxPeople = 65000;

// `out` is written only on success, so a default put there by the caller survives a refused text.
bool parse_number(const char* text, unsigned long long max, unsigned long long* out) {
  if (!text || !*text) return false;
  // strtoull reports overflow only through errno and never clears it, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  // strtoull takes a minus sign and wraps, turning "-1" into 2^64 - 1, hence the look at the first
  // character. *end refuses trailing text such as "12x".
  if (errno || *end || text[0] == '-' || v > max) return false;
  *out = v;
  return true;
}

// "out/test.ged" gives "TEST.GED"; a path without a slash is used whole.
std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--utf8") == 0) {
    bench_gen::set_utf8(true);
    --argc;
    ++argv;
  }
  unsigned long long n = 0;
  unsigned long long seed = 1996;
  if (argc < 3 || argc > 4 || !parse_number(argv[1], kMaxPeople, &n) || n == 0 ||
      (argc == 4 && !parse_number(argv[3], ~0ull, &seed))) {
    std::fprintf(stderr, "usage: bench_gen [--utf8] N OUTFILE [SEED]   (1 <= N <= %lu)\n",
                 kMaxPeople);
    return 2;
  }
  const bench_gen::Tree tree = bench_gen::build_tree(static_cast<std::uint32_t>(n), seed);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "bench_gen: cannot create %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  const bool written = bench_gen::emit_gedcom(tree, seed, base_name(argv[2]), out);
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "bench_gen: write to %s failed\n", argv[2]);
    return 1;
  }
  return 0;
}
