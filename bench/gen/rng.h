// A small deterministic random source (splitmix64). The standard library's
// distributions differ between implementations, so the generator draws its
// numbers only through this, and the same seed gives the same file everywhere.
#ifndef BENCH_GEN_RNG_H_
#define BENCH_GEN_RNG_H_

// The generator uses nothing of the programs, so its contracts are checked
// with assert, not platform/dcheck.h.
#include <cassert>
#include <cstdint>

namespace bench_gen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // REQUIRES: n > 0. Uniform enough for n far below 2^32.
  std::uint32_t below(std::uint32_t n) {
    assert(n > 0);
    return static_cast<std::uint32_t>(next() % n);
  }
  // Inclusive range. REQUIRES: lo <= hi.
  int between(int lo, int hi) {
    assert(lo <= hi);
    return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1)));
  }
  bool percent(unsigned p) { return below(100) < p; }

 private:
  std::uint64_t state_;
};

// A separate stream per record, so that what one record draws never shifts
// another's values.
inline Rng stream_for(std::uint64_t seed, std::uint64_t kind, std::uint64_t index) {
  Rng mix(seed ^ (kind * 0xD1B54A32D192ED03ull) ^ (index * 0x9E3779B97F4A7C15ull));
  return Rng(mix.next());
}

}  // namespace bench_gen

#endif  // BENCH_GEN_RNG_H_
