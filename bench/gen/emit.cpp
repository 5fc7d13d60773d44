// The records of a generated file. Each record draws from its own random
// stream, and the operands of one expression never draw more than once
// between them, so the output does not depend on the compiler's order of
// evaluation.
#include "bench/gen/emit.h"

#include <algorithm>

#include "bench/gen/lines.h"
#include "bench/gen/pools.h"
#include "bench/gen/rng.h"
#include "bench/gen/values.h"

namespace bench_gen {
namespace {

constexpr std::size_t kNameWords = 5;

// Packed dates end at 2000; a burial a few weeks after the death stays inside.
constexpr int kLastEventYear = 1995;

// Stream kinds for stream_for().
enum Stream : std::uint64_t { kPersonStream = 1, kFamilyStream, kSourceStream, kTownStream };

class Emitter {
 public:
  Emitter(const Tree& tree, std::uint64_t seed, std::FILE* out)
      : tree_(tree), seed_(seed), out_(out), sources_(source_count(people())) {}

  bool run(const std::string& file_name) {
    header(file_name);
    for (std::uint32_t i = 1; i <= people(); ++i) person(i);
    for (std::uint32_t f = 1; f < tree_.families.size(); ++f) family(f);
    for (std::uint32_t s = 1; s <= sources_; ++s) source(s);
    out_.line(0, "TRLR");
    return out_.flush();
  }

 private:
  std::uint32_t people() const { return static_cast<std::uint32_t>(tree_.people.size() - 1); }

  std::size_t random_town(Rng& rng) { return rng.below(static_cast<std::uint32_t>(towns().size)); }
  // Where a family lived: its children are mostly born there.
  std::size_t family_town(std::uint32_t f) {
    Rng rng = stream_for(seed_, kTownStream, f);
    return random_town(rng);
  }
  std::size_t some_town(Rng& rng, std::size_t home) {
    return rng.percent(75) ? home : random_town(rng);
  }
  std::string source_pointer(Rng& rng) { return LineWriter::pointer("S", 1 + rng.below(sources_)); }

  void header(const std::string& file_name) {
    out_.line(0, "HEAD");
    out_.line(1, "SOUR", "BENCHGEN");
    out_.line(1, "DEST", "ORVALEIII");
    out_.line(1, "DATE", "14 MAR 1996");
    out_.line(1, "FILE", file_name);
    out_.line(2, "NUMB", "1");
    out_.line(1, "CHAR", utf8() ? "UTF-8" : "ANSEL");
    out_.line(0, "SUBM");
    out_.line(1, "NAME", accented("Margarethe Lef`evre"));
    out_.line(1, "ADDR", "12 Orchard Lane");
    out_.line(2, "CONT", "Salem, Essex, Mass.");
    out_.line(1, "PHON", "555-0142");
  }

  // The citation lines under an event or a record: a pointer to a source
  // record, a citation text, or nothing.
  void citation(Rng& rng, int level, unsigned pointer_pct, unsigned text_pct, std::size_t town) {
    const unsigned r = rng.below(100);
    if (r < pointer_pct) {
      out_.line(level, "SOUR", source_pointer(rng));
    } else if (r < pointer_pct + text_pct) {
      out_.line(level, "SOUR", citation_text(rng, town));
    }
  }

  void event(Rng& rng, const char* tag, const Date& date, std::size_t town, unsigned place_pct) {
    out_.line(1, tag);
    out_.line(2, "DATE", date_text(date));
    if (rng.percent(place_pct)) out_.line(2, "PLAC", place_text(rng, town));
    if (rng.percent(12)) out_.line(2, "QUAY", std::to_string(rng.between(0, 3)));
    citation(rng, 2, 12, 8, town);
  }
  void event(Rng& rng, const char* tag, int year, const DateMix& mix, std::size_t town,
             unsigned place_pct) {
    event(rng, tag, draw_date(rng, year, mix), town, place_pct);
  }
  // An event some days after another (christening after birth, burial after
  // death): the same day form, or a date of its own when the first had none.
  void event_after(Rng& rng, const char* tag, const Date& first, std::size_t town,
                   unsigned place_pct) {
    if (first.form == Date::kExact) {
      const int days = rng.between(1, 21);
      event(rng, tag, days_after(first, days), town, place_pct);
    } else {
      event(rng, tag, first.year, kPlainDates, town, place_pct);
    }
  }

  // The database keeps five words of a name: a second given name is left
  // out where it would make more ("Anna Maria /Van der Berg/" is five).
  std::string name_of(const Person& p) {
    const Pool given = p.male ? male_given() : female_given();
    const std::string surname = " /" + accented(surnames().items[p.surname]) + "/";
    std::string name = accented(given.items[p.given]);
    if (p.second != kNoName) {
      const std::string longer = name + " " + accented(given.items[p.second]);
      if (words(longer) + words(surname) <= kNameWords) name = longer;
    }
    return name + surname;
  }
  static std::size_t words(const std::string& text) {
    std::size_t n = 0;
    bool in_word = false;
    for (char c : text) {
      const bool blank = c == ' ' || c == '/';
      if (!blank && !in_word) ++n;
      in_word = !blank;
    }
    return n;
  }

  void person(std::uint32_t i) {
    const Person& p = tree_.people[i];
    Rng rng = stream_for(seed_, kPersonStream, i);
    const std::size_t home = p.famc ? family_town(p.famc) : random_town(rng);
    out_.record(0, "I", i, "INDI");
    out_.line(1, "NAME", name_of(p));
    out_.line(1, "SEX", p.male ? "M" : "F");
    const Date birth = draw_date(rng, p.birth_year, kBirthDates);
    if (rng.percent(94)) event(rng, "BIRT", birth, home, 88);
    if (rng.percent(30)) event_after(rng, "CHR", birth, home, 80);
    const bool infant = rng.percent(12);
    const int age = infant ? rng.between(0, 9) : rng.between(30, 95);
    const int death = p.birth_year + age;
    const bool dead = death <= kLastEventYear;
    if (dead && rng.percent(90)) {
      const std::size_t town = some_town(rng, home);
      const Date died = draw_date(rng, death, kDeathDates);
      event(rng, "DEAT", died, town, 75);
      if (rng.percent(40)) event_after(rng, "BURI", died, town, 85);
    }
    if (!dead && rng.percent(30)) {
      out_.line(1, "RESI");
      out_.line(2, "PLAC", place_text(rng, home));
    }
    if (!infant && rng.percent(40)) {
      out_.line(1, "OCCU", accented(occupations().items[rng.below(occupations().size)]));
    }
    if (!infant && rng.percent(5)) {
      const int year = p.birth_year + rng.between(10, 40);
      if (year <= kLastEventYear) event(rng, "CENS", year, kPlainDates, home, 90);
    }
    if (!infant && rng.percent(3)) {
      const int year = p.birth_year + rng.between(15, 35);
      if (year <= kLastEventYear) event(rng, "IMMI", year, kPlainDates, random_town(rng), 90);
    }
    if (rng.percent(12)) note(rng);
    citation(rng, 1, 8, 0, home);
    if (rng.percent(2)) {
      // A source text directly under the individual goes to a text file.
      out_.line(1, "SOUR", "Letter of " + std::to_string(p.birth_year + rng.between(20, 60)));
      out_.line(2, "CONT", accented(note_lines().items[rng.below(note_lines().size)]));
    }
    if (rng.percent(3)) out_.line(1, "REFN", "R" + std::to_string(i));
    if (rng.percent(10)) {
      out_.line(1, "CHAN");
      out_.line(2, "DATE", change_date_text(rng));
    }
    if (p.famc) out_.line(1, "FAMC", LineWriter::pointer("F", p.famc));
    for (std::uint32_t f : p.fams) out_.line(1, "FAMS", LineWriter::pointer("F", f));
  }

  void note(Rng& rng) {
    const Pool lines = note_lines();
    out_.line(1, "NOTE", accented(lines.items[rng.below(lines.size)]));
    const int more = rng.between(0, 3);
    for (int k = 0; k < more; ++k)
      out_.line(2, "CONT", accented(lines.items[rng.below(lines.size)]));
  }

  void family(std::uint32_t f) {
    const Family& fam = tree_.families[f];
    Rng rng = stream_for(seed_, kFamilyStream, f);
    const std::size_t town = family_town(f);
    out_.record(0, "F", f, "FAM");
    out_.line(1, "HUSB", LineWriter::pointer("I", fam.husband));
    out_.line(1, "WIFE", LineWriter::pointer("I", fam.wife));
    // A family without a marriage event has no Marriage record to hold a source.
    if (rng.percent(88)) {
      event(rng, "MARR", fam.marriage_year, kPlainDates, town, 85);
      if (rng.percent(2)) {
        out_.line(1, "DIV");
        out_.line(2, "DATE", std::to_string(fam.marriage_year + rng.between(2, 15)));
      }
      citation(rng, 1, 4, 2, town);
    }
    for (std::uint32_t c : fam.children) out_.line(1, "CHIL", LineWriter::pointer("I", c));
  }

  void source(std::uint32_t s) {
    Rng rng = stream_for(seed_, kSourceStream, s);
    const Pool titles = source_titles();
    out_.record(0, "S", s, "SOUR");
    out_.line(1, "TITL", accented(titles.items[(s - 1) % titles.size]));
    out_.line(2, "CALN", "MS-" + std::to_string(100 + s));
    if (rng.percent(60)) out_.line(2, "PUBL", place_text(rng, random_town(rng)));
    out_.line(1, "TEXT", "Entries of " + std::to_string(rng.between(1650, 1900)));
  }

  const Tree& tree_;
  std::uint64_t seed_;
  LineWriter out_;
  std::uint32_t sources_;
};

}  // namespace

std::uint32_t source_count(std::uint32_t n) {
  return std::min<std::uint32_t>(200, std::max<std::uint32_t>(5, n / 300));
}

bool emit_gedcom(const Tree& tree, std::uint64_t seed, const std::string& file_name,
                 std::FILE* out) {
  return Emitter(tree, seed, out).run(file_name);
}

}  // namespace bench_gen
