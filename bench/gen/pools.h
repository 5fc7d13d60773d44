// Word pools of the benchmark generator: given names, surnames, place parts,
// occupations, source and note texts. Texts are written with a small markup for
// the accented letters (see accented()), so the tables stay readable ASCII.
#ifndef BENCH_GEN_POOLS_H_
#define BENCH_GEN_POOLS_H_

#include <cstddef>
#include <string>

namespace bench_gen {

struct Pool {
  const char* const* items;
  std::size_t size;
};

// Markup: a mark character stands before the letter it accents, as the ANSEL
// nonspacing diacritic byte does: ' acute, ` grave, : umlaut, ^ circumflex,
// * ring, ~ tilde, $ cedilla. A mark before a letter it does not accent (the
// apostrophe of O'Brien) and everything else is copied as it is. The
// accented letters are written in the file's character set (set_utf8).
std::string accented(const char* marked);

// The generated file's character set: ANSEL (the default) or UTF-8. Set once,
// before anything is generated.
void set_utf8(bool utf8);
bool utf8();

Pool male_given();
Pool female_given();
Pool surnames();
Pool towns();     // each town belongs to one county: county_of(i)
Pool counties();  // each county to one region: region_of(i)
Pool regions();   // each region to one country: country_of(i)
Pool countries();
Pool occupations();
Pool source_kinds();   // "Parish register", "Census" ... for citation texts
Pool source_titles();  // titles of the level-0 source records
Pool note_lines();     // sentences for NOTE and CONT lines

std::size_t county_of(std::size_t town);
std::size_t region_of(std::size_t county);
std::size_t country_of(std::size_t region);

}  // namespace bench_gen

#endif  // BENCH_GEN_POOLS_H_
