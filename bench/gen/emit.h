// Writes a generated tree as an old-style GEDCOM file: CR LF line ends, ANSEL
// characters, header and submitter, INDI and FAM records, level-0 sources,
// trailer.
#ifndef BENCH_GEN_EMIT_H_
#define BENCH_GEN_EMIT_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/gen/tree.h"

namespace bench_gen {

// Level-0 source records for a file of n people: a few per thousand, at most
// 200. Each makes a title record, which the database counts as a Subject.
std::uint32_t source_count(std::uint32_t n);

// Writes the whole file to `out`; `file_name` is the header's FILE value.
// Returns false when a write failed.
bool emit_gedcom(const Tree& tree, std::uint64_t seed, const std::string& file_name,
                 std::FILE* out);

}  // namespace bench_gen

#endif  // BENCH_GEN_EMIT_H_
