// The GEDCOM 5.5.1 output (/CU) on the round trip: gedimp of what gedexp /CU
// writes gives the same database. Records are compared by what they stand
// for, keyed by their numbers (title records are no records of their own in
// 5.5.1, so Subjects move), names, places and texts as texts. What the 5.5.1
// form cannot carry is taken out of the first database before comparing, each
// loss counted, and nothing else may differ:
//   certainty  an event's certainty without a source (5.5.1 keeps QUAY only
//              under a citation): read back as the default, 2
//   living     a living mark without details (no LVG in 5.5.1)
//   order      the items of a footnote: its title comes after its words
//   file       the header's file number (no NUMB under FILE)
//   author     a title's author comes back as a new individual of that name
//   adoption   an adoption or fostering without parents (written under the
//              family's CHIL line, as in the old output): the status is lost
//   footnote person  a footnote's reference to an individual
// The empty birth every individual has is not written, as in the old output.
// The shipped sample, a generated tree of 300 people and a small file with
// every kind of record go through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "every_kind_e2e_util.h"
#include "recstore/dates.h"
#include "recstore/format.h"
#include "roundtrip_e2e_util.h"

namespace e2e {
namespace {

struct Losses {
  int certainty = 0, living = 0, adoption = 0, footnote_person = 0;
};

// The default certainty gedimp gives an event without a QUAY.
constexpr uint8_t kDefaultSure = 2;

class Canon {
 public:
  // `first`: apply the losses (and count them).
  Canon(const LoadedDb& db, bool first, Losses* losses) : db_(db), first_(first), losses_(losses) {
    for (const SubjectRecord& s : db.subjects) {
      if (s.rec.number != 0 && s.title) titles_[s.rec.number] = &s;
    }
  }
  std::map<std::string, std::string> fields(const std::set<uint16_t>* keep_people) {
    std::map<std::string, std::string> out;
    for (const SubjectRecord& s : db_.subjects) {
      if (s.rec.number == 0) continue;
      if (s.title) {
        out["T" + num(s.rec.number)] = title(s);
        continue;
      }
      if (keep_people != nullptr && keep_people->count(s.rec.number) == 0) continue;
      out["I" + num(s.rec.number)] = person(s);
    }
    for (const MarriageRecord& m : db_.marriages) {
      if (m.rec.number == 0) continue;
      std::vector<std::string> events;
      for (unsigned i = 0; i < m.types.size(); ++i) {
        add_event(&events, m.types[i], m.rec.events[i], m.place_texts[i]);
      }
      out["M" + num(m.rec.number)] = "husband " + person_number(m.rec.husband) + " wife " +
                                     person_number(m.rec.wife) + " flags " +
                                     join_texts(db_.marriage_flag_labels(m.rec), false) +
                                     " changed " + bytes(m.rec.changed) + " source " +
                                     footnote(m.rec.source) + " events " + join_texts(events, true);
    }
    for (const auto& file : db_.text_files) out["file " + file.first] = file.second;
    return out;
  }
  std::set<uint16_t> people() const {
    std::set<uint16_t> numbers;
    for (const SubjectRecord& s : db_.subjects) {
      if (s.rec.number != 0 && !s.title) numbers.insert(s.rec.number);
    }
    return numbers;
  }

 private:
  static std::string num(unsigned n) { return std::to_string(n); }
  template <size_t N>
  static std::string bytes(const std::array<uint8_t, N>& b) {
    std::string t;
    for (uint8_t c : b) t += num(c) + ".";
    return t;
  }
  std::string words(const SubjectRecord& s) const {
    std::vector<std::string> w(s.words.begin(), s.words.end());
    return join_texts(w, false);
  }
  std::string person_number(uint16_t n) const {
    return n >= 1 && n <= db_.subjects.size() ? num(db_.subject(n).rec.number) : "-";
  }
  std::string footnote(uint16_t f) const {
    if (f == 0 || f > db_.footnotes.size()) return "-";
    std::vector<std::string> items;
    for (const FootnoteItem& item : db_.footnotes[f - 1u]) {
      if (item.kind == recstore::FootnoteItemKind::kSubject) {
        const bool title = item.number >= 1 && item.number <= db_.subjects.size() &&
                           db_.subject(item.number).title;
        if (!title) {
          if (first_) ++losses_->footnote_person;
          continue;
        }
        items.push_back("title " + person_number(item.number));
      } else {
        items.push_back(describe(item) + (item.comma ? "," : ""));
      }
    }
    return "[" + join_texts(items, true) + "]";  // the order is lost
  }
  void add_event(std::vector<std::string>* events, uint16_t type, recstore::EventSlot e,
                 const std::string& place) {
    if (type == 0) return;
    // An empty birth is not written; gedimp gives every individual one.
    if (type == recstore::event::kBirt && !slot_holds_data(e)) return;
    if (first_ && type == recstore::event::kLvg && !slot_holds_data(e)) {
      ++losses_->living;
      return;
    }
    if (first_ && e.source == 0 && recstore::date_sure(e.date.data()) != kDefaultSure) {
      ++losses_->certainty;
      recstore::set_date_sure(e.date.data(), kDefaultSure);
    }
    events->push_back(num(type) + " " + bytes(e.date) + " " + place + " " + footnote(e.source));
  }
  std::string person(const SubjectRecord& s) {
    recstore::Subject rec = s.rec;
    const unsigned adoption = static_cast<unsigned>(recstore::SubjectStatus::kAdoption);
    if (first_ && rec.status[adoption] != 0 && parent_number(rec) == "- -") {
      ++losses_->adoption;
      rec.status[adoption] = 0;
    }
    std::vector<std::string> events;
    for (unsigned i = 0; i < s.types.size(); ++i) {
      add_event(&events, s.types[i], s.rec.events[i], s.place_texts[i]);
    }
    return words(s) + " form " + num(s.rec.surname_form) + " female " + num(s.rec.female) +
           " flags " + join_texts(db_.subject_flag_labels(rec), false) + " refn " +
           bytes(rec.refn) + " status " + bytes(rec.status) + " changed " + bytes(rec.changed) +
           " occupation " + s.occupation + " parents " + parent_number(rec) + " source " +
           footnote(rec.source) + " events " + join_texts(events, true);
  }
  std::string parent_number(const recstore::Subject& s) const {
    return person_number(s.father) + " " + person_number(s.mother);
  }
  std::string title(const SubjectRecord& s) const {
    const uint16_t author = s.rec.father;
    const std::string author_name =
        author >= 1 && author <= db_.subjects.size() ? words(db_.subject(author)) : "-";
    return words(s) + " abbreviation " + s.abbreviation + " publication " + s.publication +
           " call number " + s.occupation + " refn " + bytes(s.rec.refn) + " changed " +
           bytes(s.rec.changed) + " author " + author_name;
  }

  const LoadedDb& db_;
  bool first_;
  Losses* losses_;
  std::map<uint16_t, const SubjectRecord*> titles_;
};

struct Outcome {
  std::vector<std::string> differences;
  Losses losses;
};

// Individuals of the second database that the first lacks are the authors
// that AUTH lines made anew; they are left out (the first one's author is
// compared by name).
Outcome compare(const LoadedDb& first, const LoadedDb& second) {
  Outcome o;
  Canon one(first, true, &o.losses);
  Canon two(second, false, nullptr);
  const std::set<uint16_t> people = one.people();
  const auto a = one.fields(nullptr);
  const auto b = two.fields(&people);
  for (const auto& f : a) {
    auto it = b.find(f.first);
    if (it == b.end()) {
      o.differences.push_back(f.first + " lost: " + f.second);
    } else if (it->second != f.second) {
      o.differences.push_back(f.first + "\n  was " + f.second + "\n  now " + it->second);
    }
  }
  for (const auto& f : b) {
    if (a.count(f.first) == 0) o.differences.push_back(f.first + " new: " + f.second);
  }
  return o;
}

std::string lines(const std::vector<std::string>& d) {
  std::string t;
  for (const std::string& s : d) t += s + "\n";
  return t;
}

RoundTrip* cu_trip(const std::string& name, const std::string& gedcom) {
  RoundTrip* trip = new RoundTrip(name, gedcom);
  trip->export_options = {"/CU"};
  return trip;
}

TEST(CuRoundTrip, TheSampleComesBackTheSame) {
  std::unique_ptr<RoundTrip> trip(cu_trip("SAMPLE", read_file(source_path("data/sample.ged"))));
  ASSERT_TRUE(trip->run()) << trip->error;
  const Outcome o = compare(trip->db1, trip->db2);
  EXPECT_TRUE(o.differences.empty()) << lines(o.differences);
  // The sample's events without a source and a certainty other than 2:
  // Johann's death (QUAY 3), Pierre's birth and christening (0, as the double
  // date period makes them) and Françoise's birth (QUAY 1); no bare living
  // mark; the title's author made anew; the file number lost.
  EXPECT_EQ(o.losses.certainty, 4);
  EXPECT_EQ(o.losses.living, 0);
  EXPECT_EQ(trip->db2.subjects.size(), trip->db1.subjects.size() + 1);
  EXPECT_EQ(trip->db1.file_number(), 7u);
  EXPECT_EQ(trip->db2.file_number(), 0u);
  // What gedexp /CU writes, gedimp reads without a word.
  EXPECT_EQ(describe_counts(message_counts(trip->import2.out)), "");
}

TEST(CuRoundTrip, AGeneratedTreeComesBackTheSame) {
  Scratch gen;
  const std::string path = gen.at("gen.ged");
  const Result made =
      run(std::string(ORV_BINARY_DIR) + "/bench/bench_gen", {"300", path, "1"}, gen.path());
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  std::unique_ptr<RoundTrip> trip(cu_trip("GEN", read_file(path)));
  ASSERT_TRUE(trip->run()) << trip->error;
  const Outcome o = compare(trip->db1, trip->db2);
  EXPECT_TRUE(o.differences.empty()) << lines(o.differences);
  EXPECT_GT(o.losses.certainty, 0);
  EXPECT_EQ(describe_counts(message_counts(trip->import2.out)), "");
  EXPECT_GT(trip->db1.text_files.size(), 10u);
  EXPECT_GT(trip->db1.footnotes.size(), 4u);
}

TEST(CuRoundTrip, EveryKindOfRecordComesBackTheSame) {
  std::unique_ptr<RoundTrip> trip(cu_trip("EVERY", kEveryKindGed));
  ASSERT_TRUE(trip->run()) << trip->error;
  const Outcome o = compare(trip->db1, trip->db2);
  EXPECT_TRUE(o.differences.empty()) << lines(o.differences);
  // Jan's death (QUAY 1) has no source; Kit's residence has no details; Ned
  // was adopted without parents; the footnote that names Ned is cited twice.
  EXPECT_EQ(o.losses.certainty, 1);
  EXPECT_EQ(o.losses.living, 1);
  EXPECT_EQ(o.losses.adoption, 1);
  EXPECT_EQ(o.losses.footnote_person, 2);
  // The adopted and the fostered child keep their status, Kit the unknown sex.
  const uint8_t adoption = static_cast<uint8_t>(recstore::SubjectStatus::kAdoption);
  const uint8_t birth = static_cast<uint8_t>(recstore::SubjectStatus::kBirth);
  EXPECT_EQ(trip->db2.subject(3).rec.status[adoption], recstore::kAdopted);
  EXPECT_EQ(trip->db2.subject(4).rec.status[adoption], recstore::kFostered);
  EXPECT_EQ(trip->db2.subject(6).rec.status[birth], recstore::kBirthSexUnknown);
  EXPECT_EQ(describe_counts(message_counts(trip->import2.out)), "");
}

// The comparison sees a change of each kind it compares.
TEST(CuRoundTrip, TheComparisonSeesEachChange) {
  std::unique_ptr<RoundTrip> trip(cu_trip("SAMPLE", read_file(source_path("data/sample.ged"))));
  ASSERT_TRUE(trip->run()) << trip->error;
  using Change = std::function<void(LoadedDb&)>;
  const std::pair<const char*, Change> changes[] = {
      {"name word", [](LoadedDb& d) { d.subjects[0].words[1] = "Miller"; }},
      {"number", [](LoadedDb& d) { d.subjects[4].rec.number = 5; }},
      {"certainty with a source",
       [](LoadedDb& d) { recstore::set_date_sure(d.subjects[4].rec.events[0].date.data(), 0); }},
      {"status", [](LoadedDb& d) { d.subjects[4].rec.status[0] ^= 1; }},
      {"event place", [](LoadedDb& d) { d.subjects[0].place_texts[1] = "Salem"; }},
      {"title abbreviation",
       [](LoadedDb& d) {
         for (SubjectRecord& s : d.subjects) {
           if (s.title) s.abbreviation = "FCS";
         }
       }},
      {"footnote word", [](LoadedDb& d) { d.footnotes[0][0].number ^= 1; }},
      {"marriage date", [](LoadedDb& d) { d.marriages[0].rec.events[0].date[0] ^= 1; }},
      {"text file", [](LoadedDb& d) { d.text_files.begin()->second += "x\r\n"; }},
  };
  for (const auto& change : changes) {
    LoadedDb spoilt = trip->db2;
    change.second(spoilt);
    EXPECT_FALSE(compare(trip->db1, spoilt).differences.empty()) << change.first;
  }
}

}  // namespace
}  // namespace e2e
