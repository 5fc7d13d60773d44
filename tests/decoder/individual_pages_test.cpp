// The individual and family handlers over records on different expanded
// memory pages: fetching one Subject may unmap another, so a handler that
// kept an address across a fetch would write into the wrong record. The
// same input decoded with heap pages and with the emulated manager must give
// the same records.
#include <gtest/gtest.h>

#include <cstring>

#include "individual_run_util.h"
#include "platform/ems.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

namespace subj = recstore::subject;

// 16 KB pages hold 218 Subjects: the fillers push the later records onto
// the second page, while I1 and F1's spouses stay on the first.
std::string input() {
  std::string ged = "0 @I1@ INDI Ann\n1 FATH Old /Man/\n1 _T Dame\n";
  for (int i = 0; i < 230; ++i) ged += "0 @X" + std::to_string(i) + "@ INDI\n";
  ged +=
      "0 @C1@ INDI Cy\n1 MOTH @I1@\n1 FAMC @F1@\n1 NAME Cyril\n2 _T Sir\n1 REFN CY\n"
      "1 ATTR Twin\n1 NUMB 9\n"
      "0 @F1@ FAM\n1 HUSB Hal\n1 WIFE @I1@\n1 CHIL @C1@\n1 CHIL Dot\n1 ATTR Civil\n";
  return ged;
}

struct Decoded {
  std::vector<std::string> subjects;
  std::vector<std::string> marriages;
  std::vector<std::string> names;
};

Decoded decode(bool ems) {
  Decoded result;
  TagRunner r;
  if (ems) {
    r.d().store.detect_ems();
    EXPECT_TRUE(r.d().store.ems_in_use());
  }
  r.run(input());
  EXPECT_EQ(r.out(), "");
  for (uint16_t n = 1; n <= r.subjects(); ++n) {
    result.subjects.emplace_back(reinterpret_cast<const char*>(r.subject(n)), subj::kSize);
    result.names.push_back(r.name(n));
  }
  for (uint16_t n = 1; n <= r.marriages(); ++n) {
    result.marriages.emplace_back(reinterpret_cast<const char*>(r.marriage(n)),
                                  recstore::marriage::kSize);
  }
  r.d().store.release_store();
  return result;
}

TEST(IndividualPages, SameRecordsWithHeapAndExpandedMemory) {
  Decoded heap = decode(false);
  platform::ems::configure_for_test(64, 16);
  Decoded ems = decode(true);
  platform::ems::configure_for_test(0, 0);

  // What the heap run made is right in itself ...
  ASSERT_EQ(heap.subjects.size(), 235u);
  const unsigned c1 = 232, hal = 233, old_man = 234, dot = 235;
  EXPECT_EQ(heap.names[0], "Ann Dame");
  EXPECT_EQ(heap.names[c1 - 1], "Cyril Sir");
  EXPECT_EQ(heap.names[hal - 1], "Hal");
  EXPECT_EQ(heap.names[old_man - 1], "Old Man");
  EXPECT_EQ(heap.names[dot - 1], "Dot");
  auto be16 = [](const std::string& record, unsigned offset) {
    return static_cast<unsigned>(static_cast<uint8_t>(record[offset]) << 8 |
                                 static_cast<uint8_t>(record[offset + 1]));
  };
  EXPECT_EQ(be16(heap.subjects[0], subj::kFather), old_man);
  EXPECT_EQ(be16(heap.subjects[c1 - 1], subj::kFather), hal);
  EXPECT_EQ(be16(heap.subjects[c1 - 1], subj::kMother), 1u);
  EXPECT_EQ(be16(heap.subjects[dot - 1], subj::kFather), hal);
  EXPECT_EQ(be16(heap.subjects[dot - 1], subj::kMother), 1u);
  ASSERT_EQ(heap.marriages.size(), 1u);
  EXPECT_EQ(be16(heap.marriages[0], recstore::marriage::kHusband), hal);
  EXPECT_EQ(be16(heap.marriages[0], recstore::marriage::kWife), 1u);

  // ... and the expanded memory run made exactly the same.
  EXPECT_EQ(ems.subjects, heap.subjects);
  EXPECT_EQ(ems.marriages, heap.marriages);
  EXPECT_EQ(ems.names, heap.names);
}

}  // namespace
}  // namespace decoder_test
