// Builds the tree breadth first. Every family, when it is made, is promised
// two children out of the remaining budget, so no family has fewer than two
// while people are left; and a new couple is made only while the budget also
// holds the four children a family has on average, so that the families
// waiting in the queue get the 2 to 6 children they draw.
#include "bench/gen/tree.h"

#include <algorithm>

#include "bench/gen/pools.h"
#include "bench/gen/rng.h"

namespace bench_gen {
namespace {

constexpr int kLastBirthYear = 1998;  // packed dates end at 2000
constexpr int kLastMarryingBirth = 1955;
constexpr std::uint32_t kMinChildren = 2;
constexpr std::uint32_t kMeanChildren = 4;

class Builder {
 public:
  Builder(std::uint32_t n, std::uint64_t seed) : n_(n), rng_(seed) {
    tree_.people.emplace_back();
    tree_.families.emplace_back();
  }

  Tree run() {
    // Many founders keep the number of generations, and so the years, sane.
    const std::uint32_t founders = std::max<std::uint32_t>(1, n_ / 2000);
    for (std::uint32_t i = 0; i < founders && fits(2); ++i) add_founders();
    std::size_t next = 1;
    while (size() < n_) {
      if (next == tree_.families.size()) {
        if (fits(2)) {
          add_founders();
        } else {
          // Too few people left for a couple: someone without family.
          const bool male = rng_.percent(50);
          const std::uint16_t name = surname();
          add_person(male, name, rng_.between(1700, 1900), 0);
        }
        continue;
      }
      fill_family(static_cast<std::uint32_t>(next++));
    }
    return std::move(tree_);
  }

 private:
  std::uint32_t size() const { return static_cast<std::uint32_t>(tree_.people.size() - 1); }
  // Room for a new couple's `people` and its children, on top of what the
  // families in the queue are expected to have.
  bool fits(std::uint32_t people) const {
    return size() + expected_ + people + kMeanChildren <= n_;
  }
  std::uint16_t surname() { return static_cast<std::uint16_t>(rng_.below(surnames().size)); }

  std::uint32_t add_person(bool male, std::uint16_t family_name, int born, std::uint32_t famc) {
    Person p;
    p.male = male;
    const Pool given = male ? male_given() : female_given();
    p.given = static_cast<std::uint16_t>(rng_.below(given.size));
    if (rng_.percent(30)) p.second = static_cast<std::uint16_t>(rng_.below(given.size));
    p.surname = family_name;
    p.birth_year = born;
    p.famc = famc;
    tree_.people.push_back(p);
    return size();
  }

  void add_family(std::uint32_t husband, std::uint32_t wife) {
    Family f;
    f.husband = husband;
    f.wife = wife;
    const int older = std::max(tree_.people[husband].birth_year, tree_.people[wife].birth_year);
    f.marriage_year = older + rng_.between(19, 32);
    const std::uint32_t number = static_cast<std::uint32_t>(tree_.families.size());
    tree_.families.push_back(f);
    tree_.people[husband].fams.push_back(number);
    tree_.people[wife].fams.push_back(number);
    promised_ += kMinChildren;
    expected_ += kMeanChildren;
  }

  void add_founders() {
    const int born = rng_.between(1560, 1800);
    const std::uint32_t h = add_person(true, surname(), born, 0);
    const std::uint32_t w = add_person(false, surname(), born + rng_.between(-6, 3), 0);
    add_family(h, w);
  }

  void fill_family(std::uint32_t number) {
    promised_ -= kMinChildren;
    expected_ -= kMeanChildren;
    const std::uint32_t budget = n_ - size() - promised_;
    const std::uint32_t wanted = static_cast<std::uint32_t>(rng_.between(2, 6));
    const std::uint32_t count = std::min(wanted, budget);
    const std::uint16_t family_name = tree_.people[tree_.families[number].husband].surname;
    int born = tree_.families[number].marriage_year + rng_.between(0, 2);
    for (std::uint32_t i = 0; i < count && born <= kLastBirthYear; ++i) {
      const std::uint32_t child = add_person(rng_.percent(51), family_name, born, number);
      tree_.families[number].children.push_back(child);
      born += rng_.between(1, 4);
    }
    for (std::uint32_t child : tree_.families[number].children) marry(child);
  }

  void marry(std::uint32_t person) {
    if (tree_.people[person].birth_year > kLastMarryingBirth || !rng_.percent(58)) return;
    const int marriages = rng_.percent(6) ? 2 : 1;
    for (int m = 0; m < marriages && fits(1); ++m) {
      const bool male = tree_.people[person].male;
      const int born = tree_.people[person].birth_year + rng_.between(-8, 5);
      const std::uint32_t spouse = add_person(!male, surname(), born, 0);
      if (male) {
        add_family(person, spouse);
      } else {
        add_family(spouse, person);
      }
    }
  }

  std::uint32_t n_;
  Rng rng_;
  Tree tree_;
  std::uint32_t promised_ = 0;  // two children for every family in the queue
  std::uint32_t expected_ = 0;  // four children for every family in the queue
};

}  // namespace

Tree build_tree(std::uint32_t n, std::uint64_t seed) { return Builder(n, seed).run(); }

}  // namespace bench_gen
