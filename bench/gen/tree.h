// The family tree behind a generated file: people and couples, numbered from 1
// (index 0 is unused), with the years that keep events in a sensible order.
#ifndef BENCH_GEN_TREE_H_
#define BENCH_GEN_TREE_H_

#include <cstdint>
#include <vector>

namespace bench_gen {

constexpr std::uint16_t kNoName = 0xFFFF;

struct Person {
  bool male = true;
  std::uint16_t given = 0;         // index into male_given() or female_given()
  std::uint16_t second = kNoName;  // a second given name, or kNoName
  std::uint16_t surname = 0;       // index into surnames()
  int birth_year = 0;
  std::uint32_t famc = 0;           // family the person is a child of, 0 = none
  std::vector<std::uint32_t> fams;  // families the person is a spouse in
};

struct Family {
  std::uint32_t husband = 0;
  std::uint32_t wife = 0;
  int marriage_year = 0;
  std::vector<std::uint32_t> children;  // in order of birth
};

struct Tree {
  std::vector<Person> people;    // [0] unused
  std::vector<Family> families;  // [0] unused
};

// Exactly n people (n >= 1): founder couples, then families of 2 to 6
// children in breadth-first order, children marrying spouses from outside,
// a few marrying twice. Only the last families of the file may have fewer
// children, when the people run out. Same n and seed, same tree.
Tree build_tree(std::uint32_t n, std::uint64_t seed);

}  // namespace bench_gen

#endif  // BENCH_GEN_TREE_H_
