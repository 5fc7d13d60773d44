// ORV_DCHECK: in a checked build (Debug, sanitizers) a false condition stops
// the program with its place and text; elsewhere the condition is not even
// evaluated.
#include "platform/dcheck.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

void check_index(unsigned index, unsigned count) { ORV_DCHECK(index < count); }
constexpr int kCheckLine = __LINE__ - 1;  // the line above

TEST(DebugCheck, AFalseConditionAbortsWithFileLineAndText) {
  if (!ORV_DCHECK_IS_ON) GTEST_SKIP() << "checks are compiled out in this build (NDEBUG)";
  check_index(2, 3);  // holds: nothing happens
  EXPECT_EXIT(
      check_index(3, 3), testing::KilledBySignal(SIGABRT),
      "dcheck_test\\.cpp:" + std::to_string(kCheckLine) + ": check failed: index < count\n");
}

TEST(DebugCheck, TheConditionIsEvaluatedOnceWhenOnAndNeverWhenOff) {
  int evaluated = 0;
  ORV_DCHECK(++evaluated == 1);
  EXPECT_EQ(evaluated, ORV_DCHECK_IS_ON ? 1 : 0);
  // Off, even a false condition does nothing: it is never looked at.
  if (!ORV_DCHECK_IS_ON) ORV_DCHECK(++evaluated < 0);
  EXPECT_EQ(evaluated, ORV_DCHECK_IS_ON ? 1 : 0);
}

}  // namespace
