// Record numbering: the smallest number no record of the kind holds, in
// record order; NUMB values stay; Marriages on their own; the header counts.
#include "decoder/numbering.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "decoder/records.h"
#include "decoder_fixture_util.h"
#include "platform/ems.h"
#include "recstore/coding.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

using Numbers = std::vector<uint16_t>;

// The rule as stated: before each assignment, look through every record of
// the kind for `next`. Quadratic, which is why the decoder does not do it.
Numbers reference(Numbers n) {
  uint32_t next = 1;
  for (size_t i = 0; i < n.size(); ++i) {
    if (n[i] != 0) continue;
    for (bool taken = true; taken;) {
      taken = false;
      for (uint16_t v : n) {
        if (v == next) taken = true;
      }
      if (taken) ++next;
    }
    n[i] = static_cast<uint16_t>(next);
  }
  return n;
}

// A store as before pass 1, records with the given numbers, numbering, and
// the numbers read back.
class Runner {
 public:
  Runner() { f.set_up_store(); }
  decoder::Decoder& d() { return f.d(); }

  std::pair<Numbers, Numbers> number(const Numbers& subjects, const Numbers& marriages) {
    for (uint16_t v : subjects) {
      uint16_t n = decoder::new_subject(d());
      recstore::put_le16(decoder::subject_ptr(d(), n) + recstore::subject::kNumber, v);
    }
    for (uint16_t v : marriages) {
      uint16_t n = decoder::new_marriage(d());
      recstore::put_le16(decoder::marriage_ptr(d(), n) + recstore::marriage::kNumber, v);
    }
    decoder::number_records(d());
    Numbers s, m;
    for (uint16_t n = 1; n <= subjects.size(); ++n) {
      s.push_back(recstore::get_le16(decoder::subject_ptr(d(), n) + recstore::subject::kNumber));
    }
    for (uint16_t n = 1; n <= marriages.size(); ++n) {
      m.push_back(recstore::get_le16(decoder::marriage_ptr(d(), n) + recstore::marriage::kNumber));
    }
    return {s, m};
  }

 private:
  DecoderFixture f;
};

TEST(Numbering, Cases) {
  struct Case {
    Numbers given, expected;
  };
  const Case cases[] = {
      {{2, 0, 0}, {2, 1, 3}},
      {{5, 5, 0, 0}, {5, 5, 1, 2}},  // shared NUMB values stay, and stay taken
      {{0, 1, 0, 3}, {2, 1, 4, 3}},  // later records' numbers count too
      {{1, 2, 3, 0}, {1, 2, 3, 4}},
      {{0, 0, 0}, {1, 2, 3}},
      {{0, 65535, 0}, {1, 65535, 2}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    Runner r;
    EXPECT_EQ(r.number(c.given, {}).first, c.expected);
  }
}

TEST(Numbering, MarriagesOnTheirOwnAndTheHeaderCounts) {
  Runner r;
  auto [s, m] = r.number({3, 0, 0}, {0, 1, 0});
  EXPECT_EQ(s, (Numbers{3, 1, 2}));
  EXPECT_EQ(m, (Numbers{2, 1, 3}));
  const uint8_t* h = r.d().store.header();
  EXPECT_EQ(recstore::get_le16(h + recstore::header::kNumberedSubjects), 3);
  EXPECT_EQ(recstore::get_le16(h + recstore::header::kNumberedMarriages), 3);
}

TEST(Numbering, SameAsSearchingEveryRecord) {
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    Runner r;
    Numbers given(1 + random() % 300);
    // Small numbers, many zeros and duplicates: where the rule has work to do.
    for (uint16_t& v : given) v = random() % 3 == 0 ? 0 : static_cast<uint16_t>(random() % 200);
    auto [s, m] = r.number(given, given);
    EXPECT_EQ(s, reference(given)) << round;
    EXPECT_EQ(m, reference(given)) << round;
  }
}

TEST(Numbering, RecordsOverSeveralExpandedMemoryPages) {
  // 16 KB pages in the emulated manager hold 218 Subjects each.
  platform::ems::configure_for_test(64, 16);
  {
    Runner r;
    r.d().store.detect_ems();
    ASSERT_TRUE(r.d().store.ems_in_use());
    Numbers given(1500, 0);
    for (size_t i = 0; i < given.size(); i += 7) given[i] = static_cast<uint16_t>(i / 2 + 1);
    EXPECT_EQ(r.number(given, {}).first, reference(given));
    r.d().store.release_store();
  }
  platform::ems::configure_for_test(0, 0);
}

}  // namespace
}  // namespace decoder_test
