// gedexp on damaged databases: truncated files, counts beyond the file,
// references beyond the counts, place links that loop, and footnote words of
// every value. Each ends with the program's stop for it or with its output,
// never with a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fault_util.h"
#include "gedexp_util.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"
#include "recstore/lexicon.h"
#include "recstore/places.h"
#include "recstore/store.h"
#include "recstore/texts.h"

namespace {

using fault_test::Result;
using gedexp_test::read_file;
using recstore::RecordKind;
using recstore::RecordStore;
namespace sf = recstore::subject;
namespace mf = recstore::marriage;

uint8_t* record(RecordStore& store, RecordKind kind, uint16_t n) {
  uint8_t* r = store.record_ptr(kind, n);
  if (r == nullptr) throw std::runtime_error("record_ptr");
  return r;
}

uint16_t intern(RecordStore& store, RecordKind kind, const char* text) {
  uint16_t n = 0;
  if (recstore::intern_text(store, kind, text, &n) != recstore::StoreError::kOk)
    throw std::runtime_error(text);
  return n;
}

// The link of a PlaceEntry, spread over bit 7 of its 16 bytes.
void set_place_link(uint8_t* entry, uint16_t link) {
  for (unsigned i = 0; i < recstore::place::kSize; ++i) {
    entry[i] = static_cast<uint8_t>((entry[i] & 0x7F) | (((link >> (15 - i)) & 1u) << 7));
  }
}

// Subjects 1-3: John Smith (born in Salem, Essex; citing Footnote 1), Mary
// Brown, their son Tom; Subject 4: a title record. Marriage 1: John and
// Mary. Footnote 1: 1850, NoteChunk "Vol", a reference to the title.
// PlaceEntry 1 is Essex, 2 is Salem inside it.
struct Family {
  gedexp_test::Database db;
  uint16_t john, mary, tom, title;

  Family() {
    RecordStore& s = db.store();
    uint16_t essex = 0, salem = 0;
    if (recstore::intern_place(s, "Essex", 0, &essex) != recstore::StoreError::kOk ||
        recstore::intern_place(s, "Salem", essex, &salem) != recstore::StoreError::kOk) {
      throw std::runtime_error("intern_place");
    }
    john = db.subject(1);
    mary = db.subject(2);
    tom = db.subject(3, john, mary);
    title = db.subject(4);
    name(john, "John", "Smith");
    name(mary, "Mary", "Brown");
    name(tom, "Tom", "Smith");
    uint8_t* j = record(s, RecordKind::Subject, john);
    recstore::put_be16(j + sf::slot_offset(0) + recstore::slot::kPlace, salem);
    recstore::put_be16(j + sf::kSource, 1);
    record(s, RecordKind::Subject, mary)[sf::kFlags] |= sf::kFemaleBit;
    uint8_t* t = record(s, RecordKind::Subject, title);
    t[0] = t[1] = 0;
    db.marriage(1, john, mary);
    const uint16_t vol = intern(s, RecordKind::NoteChunk, "Vol");
    db.footnote({1850, static_cast<uint16_t>(recstore::footnote::kNoteBase + vol),
                 static_cast<uint16_t>(recstore::footnote::kSubjectBase + title)});
  }
  void name(uint16_t n, const char* given, const char* surname) {
    recstore::NameWords words;
    words.words[0] = intern(db.store(), RecordKind::NameChunk, given);
    words.words[1] = intern(db.store(), RecordKind::NameChunk, surname);
    words.form = 6;  // word 1 is the surname
    recstore::pack_name_words(record(db.store(), RecordKind::Subject, n), words);
  }
};

class DamagedDatabase : public ::testing::Test {
 protected:
  void SetUp() override { gedexp_test::write_lexicon(dir_.path()); }
  // Writes the family, changed by `damage`, as FAMILY.EDB; returns its bytes.
  std::string write(const std::function<void(Family&)>& damage = nullptr) {
    Family f;
    if (damage) damage(f);
    f.db.write(dir_.at("FAMILY.EDB"));
    return read_file(dir_.at("FAMILY.EDB"));
  }
  Result run() {
    Result r = fault_test::run(ORV_GEDEXP, dir_.path(), dir_.path(), {"family"});
    EXPECT_FALSE(fault_test::crashed(r)) << r.err;
    return r;
  }
  std::string output() const { return read_file(dir_.at("FAMILY.GED")); }
  // The header count of a kind, as stored in the file image.
  static void set_count(std::string* file, RecordKind kind, uint16_t count) {
    recstore::put_le16(reinterpret_cast<uint8_t*>(&(*file)[recstore::header::count_offset(kind)]),
                       count);
  }

  gedexp_test::TempDir dir_;
};

const char kEof[] = "\nFatal -- unexpected EOF\n\n";

TEST_F(DamagedDatabase, TruncationsAreAnUnexpectedEnd) {
  const std::string whole = write();
  ASSERT_EQ(run().exit_code, 0);
  const std::string complete = output();
  // The header's first bytes and its end, each section's first and last
  // bytes, and a stride across the records.
  std::vector<size_t> lengths = {0, 1, 2, 7, 8, 19, 20, 271};
  RecordStore sizes;
  sizes.set_format_version(2);
  size_t at = recstore::header::kSize;
  for (RecordKind kind : recstore::kFileOrder) {
    const size_t count = recstore::get_le16(reinterpret_cast<const uint8_t*>(whole.data()) +
                                            recstore::header::count_offset(kind));
    const size_t end = at + count * sizes.record_size(kind);
    for (size_t n : {at, at + 1, end - 1}) {
      if (n < whole.size()) lengths.push_back(n);
    }
    at = end;
  }
  ASSERT_EQ(at, whole.size());
  for (size_t n = 300; n < whole.size(); n += 23) lengths.push_back(n);
  for (size_t n : lengths) {
    gedexp_test::write_file(dir_.at("FAMILY.EDB"), whole.substr(0, n));
    Result r = run();
    EXPECT_EQ(r.exit_code, 4) << n;
    EXPECT_TRUE(fault_test::ends_with(r.out, kEof)) << n << ": " << r.out;
    EXPECT_TRUE(output() == complete) << n << ": the output of the run before is as it was";
    EXPECT_FALSE(gedexp_test::exists(dir_.at("FAMILY.GED.PARTIAL"))) << n;
  }
  // Bytes after the last section are not read.
  gedexp_test::write_file(dir_.at("FAMILY.EDB"), whole + "trailing bytes");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_TRUE(output() == complete);
}

TEST_F(DamagedDatabase, CountsBeyondTheFile) {
  const std::string whole = write();
  RecordStore probe;
  for (RecordKind kind : recstore::kFileOrder) {
    const uint16_t count = recstore::get_le16(reinterpret_cast<const uint8_t*>(whole.data()) +
                                              recstore::header::count_offset(kind));
    struct Case {
      uint16_t count;
      const char* stop;
    };
    const Case cases[] = {{static_cast<uint16_t>(count + 1), kEof},
                          {65534, kEof},
                          {65535, "\nFatal -- subfile overflow\n\n"}};
    for (const Case& c : cases) {
      std::string file = whole;
      set_count(&file, kind, c.count);
      gedexp_test::write_file(dir_.at("FAMILY.EDB"), file);
      Result r = run();
      EXPECT_EQ(r.exit_code, 4) << static_cast<int>(kind) << " " << c.count;
      EXPECT_TRUE(fault_test::ends_with(r.out, c.stop))
          << static_cast<int>(kind) << " " << c.count << ": " << r.out;
    }
  }
}

TEST_F(DamagedDatabase, NotADatabaseOfThisVersion) {
  std::string file = write();
  for (uint16_t magic : {0x0000, 0xFFFF, 0xFFFB, 0xEFFF}) {
    recstore::put_le16(reinterpret_cast<uint8_t*>(&file[0]), magic);
    gedexp_test::write_file(dir_.at("FAMILY.EDB"), file);
    Result r = run();
    EXPECT_EQ(r.exit_code, 4) << magic;
    EXPECT_TRUE(fault_test::ends_with(r.out, "\nFatal -- wrong type\n\n")) << magic << r.out;
  }
}

struct Reference {
  const char* what;
  std::function<void(Family&)> damage;
  const char* stop;  // the fatal text, or null for a normal end
  const char* line;  // a line the output must hold (normal end), or null
};

TEST_F(DamagedDatabase, ReferencesBeyondTheCounts) {
  const auto subject = [](Family& f, uint16_t n) {
    return record(f.db.store(), RecordKind::Subject, n);
  };
  const auto footnote = [](Family& f) { return record(f.db.store(), RecordKind::Footnote, 1); };
  const Reference cases[] = {
      {"father", [&](Family& f) { recstore::put_be16(subject(f, f.tom) + sf::kFather, 99); },
       "Can't get subject pointer", nullptr},
      {"mother", [&](Family& f) { recstore::put_be16(subject(f, f.tom) + sf::kMother, 65535); },
       "Can't get subject pointer", nullptr},
      // A family's spouses are written as stored, never read.
      {"husband",
       [](Family& f) {
         recstore::put_be16(record(f.db.store(), RecordKind::Marriage, 1) + mf::kHusband, 99);
       },
       nullptr, "1 HUSB @R99@\r\n1 WIFE @R2@\r\n"},
      {"author", [&](Family& f) { recstore::put_be16(subject(f, f.title) + sf::kAuthor, 99); },
       "Can't get subject pointer", nullptr},
      {"footnote subject",
       [&](Family& f) { recstore::set_footnote_word(footnote(f), 2, 20480 + 99); },
       "Can't get subject pointer", nullptr},
      {"escaped subject",
       [&](Family& f) {
         recstore::set_footnote_word(footnote(f), 2, 16383);
         recstore::set_footnote_word(footnote(f), 3, 4099);
       },
       "Can't get subject pointer", nullptr},
      {"token", [&](Family& f) { recstore::set_footnote_word(footnote(f), 0, 14001 + 4); },
       "Reading past end of LEXICON.OVL", nullptr},
      {"name word",
       [&](Family& f) { recstore::put_be16(subject(f, f.john) + sf::kNameWords, 999); }, nullptr,
       "1 NAME Smith\r\n"},  // the empty word takes the slashes' change with it
      {"note word", [&](Family& f) { recstore::set_footnote_word(footnote(f), 1, 16384 + 999); },
       nullptr, "0 @S2@ SOUR 1850  \r\n1 TITL @R4@\r\n"},
      {"place",
       [&](Family& f) {
         recstore::put_be16(subject(f, f.john) + sf::slot_offset(0) + recstore::slot::kPlace, 999);
       },
       nullptr, "2 PLAC \r\n"},
      {"place link",
       [](Family& f) { set_place_link(record(f.db.store(), RecordKind::PlaceEntry, 2), 999); },
       nullptr, "2 PLAC Salem\r\n"},
      {"source", [&](Family& f) { recstore::put_be16(subject(f, f.john) + sf::kSource, 999); },
       nullptr, "1 SOUR @S1000@\r\n"},
  };
  write();
  ASSERT_EQ(run().exit_code, 0);
  for (const Reference& c : cases) {
    write(c.damage);
    // Without a file before it, a stopped run leaves what it wrote.
    std::remove(dir_.at("FAMILY.GED").c_str());
    Result r = run();
    if (c.stop != nullptr) {
      EXPECT_EQ(r.exit_code, 4) << c.what;
      EXPECT_TRUE(fault_test::ends_with(r.out, std::string("\nFatal -- ") + c.stop + "\n\n"))
          << c.what << ": " << r.out;
      EXPECT_EQ(output().find("TRLR"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(r.exit_code, 0) << c.what << ": " << r.out;
      EXPECT_NE(output().find(c.line), std::string::npos) << c.what << ":\n" << output();
      EXPECT_TRUE(fault_test::ends_with(output(), "0 TRLR \r\n")) << c.what;
    }
  }
}

// The chain ends after five entries, and four parts are written.
TEST_F(DamagedDatabase, PlaceLinksThatLoopEndAfterFourParts) {
  struct Loop {
    const char* what;
    std::function<void(Family&)> damage;
    const char* line;
  };
  const Loop loops[] = {
      {"two entries",
       [](Family& f) { set_place_link(record(f.db.store(), RecordKind::PlaceEntry, 1), 2); },
       "2 PLAC Salem, Essex, Salem, Essex\r\n"},
      {"one entry",
       [](Family& f) { set_place_link(record(f.db.store(), RecordKind::PlaceEntry, 2), 2); },
       "2 PLAC Salem, Salem, Salem, Salem\r\n"},
  };
  for (const Loop& loop : loops) {
    write(loop.damage);
    Result r = run();
    EXPECT_EQ(r.exit_code, 0) << loop.what << ": " << r.out;
    EXPECT_NE(output().find(loop.line), std::string::npos) << loop.what << ":\n" << output();
  }
}

// Every footnote word from 0 to 65535 but those that stop the run by
// design, sixteen to a footnote, each footnote cited by one individual: the
// run ends normally, every footnote is written, and no reference is lost.
TEST_F(DamagedDatabase, FootnoteWordsOfEveryValue) {
  namespace ff = recstore::footnote;
  // Enough tokens and Subjects that no token or Subject number is beyond
  // its count.
  std::vector<std::string> words;
  for (unsigned k = 0; k <= ff::kTokenEnd - ff::kTokenBase; ++k) {
    words.push_back("T" + std::to_string(k));
  }
  const std::vector<uint8_t> lexicon = recstore::build_lexicon(words);
  ASSERT_FALSE(lexicon.empty());
  gedexp_test::write_file(dir_.at("LEXICON.OVL"), std::string(lexicon.begin(), lexicon.end()));

  gedexp_test::Database db;
  constexpr unsigned kSubjects = 4096;  // Subject references reach 4095
  for (unsigned s = 1; s <= kSubjects; ++s) db.subject(static_cast<uint16_t>(s));
  for (const char* text : {"Vol", "page", "register"})
    intern(db.store(), RecordKind::NoteChunk, text);

  std::vector<uint16_t> all;
  unsigned references = 0;
  for (unsigned w = 0; w <= 0xFFFF; ++w) {
    const unsigned v = w & ff::kValueMask;
    // The escapes read the next word as a record number, and Subject 0
    // cannot be reached: both have cases of their own.
    if (v == ff::kEscapeNote || v == ff::kEscapeSubject || v == ff::kSubjectBase) continue;
    if (v > ff::kSubjectBase && v <= ff::kSubjectEnd) ++references;
    all.push_back(static_cast<uint16_t>(w));
  }
  // A 0 word where a line begins ends the footnote (an empty footnote
  // writes nothing); inside a line it only breaks the line.
  std::swap(all[0], all[1]);
  unsigned footnotes = 0;
  for (size_t i = 0; i < all.size(); i += ff::kWords) {
    ++footnotes;
    db.footnote(
        std::vector<uint16_t>(all.begin() + i, all.begin() + std::min(all.size(), i + ff::kWords)));
  }
  ASSERT_LE(footnotes, kSubjects);
  for (unsigned f = 1; f <= footnotes; ++f) {
    recstore::put_be16(
        record(db.store(), RecordKind::Subject, static_cast<uint16_t>(f)) + sf::kSource,
        static_cast<uint16_t>(f));
  }
  db.write(dir_.at("FAMILY.EDB"));

  Result r = run();
  ASSERT_EQ(r.exit_code, 0) << fault_test::last_line(r.out);
  const std::string ged = output();
  ASSERT_TRUE(fault_test::ends_with(ged, "0 TRLR \r\n"));
  unsigned records = 0, reference_lines = 0, longest = 0;
  for (size_t at = 0, end; at < ged.size(); at = end + 2) {
    end = ged.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = ged.substr(at, end - at);
    const size_t sour = line.find("@ SOUR ");
    if (line.compare(0, 4, "0 @S") == 0 && sour != std::string::npos) {
      ++records;
      longest = std::max(longest, unsigned(line.size() - sour - 7));
    }
    if (line.compare(0, 9, "1 TITL @R") == 0 || line.compare(0, 9, "1 SUBM @R") == 0) {
      ++reference_lines;
    }
    if (line.compare(0, 7, "1 TEXT ") == 0) longest = std::max(longest, unsigned(line.size() - 7));
  }
  EXPECT_EQ(records, footnotes);
  EXPECT_EQ(reference_lines, references);
  // A line takes no word once it holds 73 characters; a word adds at most
  // 16 characters, a comma and a blank.
  EXPECT_LE(longest, 72u + 16 + 2);

  // The escapes with the records they name, and Subject 0.
  struct Escape {
    std::vector<uint16_t> words;
    const char* stop;  // fatal text, or null
    const char* lines;
  };
  const Escape escapes[] = {
      {{16382, 2, 1850}, nullptr, "SOUR page 1850 \r\n"},
      {{16382, 999, 1850}, nullptr, "SOUR  1850 \r\n"},
      {{16383, 4095, 1850}, nullptr, "SOUR \r\n1 SUBM @R4095@\r\n1 TEXT 1850 \r\n"},
      {{1850, 16383}, nullptr, "SOUR 1850 \r\n"},
      {{16383, 9999}, "Can't get subject pointer", nullptr},
      {{20480}, "Can't get subject pointer", nullptr},
  };
  for (const Escape& e : escapes) {
    uint8_t* f = record(db.store(), RecordKind::Footnote, 1);
    for (unsigned i = 0; i < ff::kWords; ++i) {
      recstore::set_footnote_word(f, i, i < e.words.size() ? e.words[i] : 0);
    }
    db.write(dir_.at("FAMILY.EDB"));
    Result one = run();
    if (e.stop != nullptr) {
      EXPECT_EQ(one.exit_code, 4) << e.words[0];
      EXPECT_TRUE(fault_test::ends_with(one.out, std::string("\nFatal -- ") + e.stop + "\n\n"))
          << e.words[0] << ": " << fault_test::last_line(one.out);
    } else {
      EXPECT_EQ(one.exit_code, 0) << e.words[0];
      EXPECT_NE(output().find(std::string("0 @S2@ ") + e.lines), std::string::npos)
          << e.words[0] << " " << e.words[1] << ":\n"
          << output().substr(output().find("0 @S2@"), 120);
    }
  }
}

}  // namespace
