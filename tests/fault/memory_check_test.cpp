// The memory check between the decoder's phases, in whole runs: a guard
// word or the null area damaged while the run waits at a pause stops it at
// the next check with "Memory error" and the check's code, exit code 10,
// after what was already written; the interrupt path runs the check too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "decoder/context.h"
#include "inprocess_util.h"
#include "platform/memory.h"
#include "recstore/format.h"

namespace {

using fault_test::Outcome;
using recstore::RecordKind;

const char kFamily[] =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 NOTE A note of John\n"
    "0 @I2@ INDI\n1 NAME Mary /Brown/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
    "0 TRLR\n";

struct Damage {
  const char* what;
  std::function<void(decoder::Decoder&)> damage;
  const char* code;
};

TEST(MemoryCheck, DamageFoundAfterTheDatabaseIsWritten) {
  const Damage cases[] = {
      {"a near block (the Subjects' page table)",
       [](decoder::Decoder& d) {
         platform::damage_guard_for_test(d.store.page_table(RecordKind::Subject).slots);
       },
       "N4"},
      {"a far block (a page of Subjects)",
       [](decoder::Decoder& d) {
         platform::damage_guard_for_test(d.store.page_table(RecordKind::Subject).slots[0].far_page);
       },
       "F4"},
      {"the null area", [](decoder::Decoder&) { platform::damage_sentinel_for_test(); }, "Z"},
  };
  for (const Damage& c : cases) {
    fault_test::WorkDir dir;
    dir.write("family.ged", kFamily);
    // Pause 2 is "Ready to write FAMILY.EDB": the database is written after
    // it, then the check runs.
    Outcome r =
        fault_test::run_gedimp({"family", "/P"}, [&](decoder::Decoder& d, int prompt) -> int {
          if (prompt == 2) c.damage(d);
          return 'k';
        });
    platform::repair_sentinel_for_test();
    EXPECT_EQ(r.exit_code, 10) << c.what;
    EXPECT_EQ(fault_test::last_line(r.out),
              std::string("11: FATAL -- Memory error ") + c.code + " ")
        << c.what << "\n"
        << r.out;
    EXPECT_GT(dir.read("FAMILY.EDB").size(), 272u) << c.what << ": written before the check";
    EXPECT_FALSE(dir.exists("FAR00001.TXT")) << c.what << ": nothing after it";
    EXPECT_EQ(platform::check_memory(), "") << c.what << ": the run gave the damaged block back";
  }
}

TEST(MemoryCheck, TheInterruptPathChecksToo) {
  fault_test::WorkDir dir;
  dir.write("family.ged", kFamily);
  // The key wait at pause 2 finds the interrupt key: the abort path runs
  // the check, which stops the program instead of the abort text.
  Outcome r = fault_test::run_gedimp({"family", "/P"}, [](decoder::Decoder&, int prompt) -> int {
    if (prompt < 2) return 'k';
    platform::damage_sentinel_for_test();
    return -1;
  });
  platform::repair_sentinel_for_test();
  EXPECT_EQ(r.exit_code, 10);
  EXPECT_EQ(fault_test::last_line(r.out), "11: FATAL -- Memory error Z ") << r.out;
  EXPECT_EQ(r.err.find("Aborted by user"), std::string::npos) << r.err;

  // Undamaged, the same way out is the abort.
  Outcome clean = fault_test::run_gedimp(
      {"family", "/P"}, [](decoder::Decoder&, int prompt) -> int { return prompt < 2 ? 'k' : -1; });
  EXPECT_EQ(clean.exit_code, 2);
  EXPECT_TRUE(clean.err.size() >= 16 &&
              clean.err.compare(clean.err.size() - 16, 16, "\nAborted by user") == 0)
      << clean.err;
}

}  // namespace
