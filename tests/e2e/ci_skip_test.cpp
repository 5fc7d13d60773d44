// The one way a test gives up for want of something on the machine: a skip
// with its reason on a developer's machine, a failure under CI (ORV_CI).
#include "tests/support/ci_skip.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// ORV_CI as a case wants it, restored afterwards.
class CiVariable {
 public:
  explicit CiVariable(const char* value) {
    if (const char* old = std::getenv("ORV_CI")) {
      had_ = true;
      old_ = old;
    }
    if (value == nullptr) {
      unsetenv("ORV_CI");
    } else {
      setenv("ORV_CI", value, 1);
    }
  }
  ~CiVariable() {
    if (had_) {
      setenv("ORV_CI", old_.c_str(), 1);
    } else {
      unsetenv("ORV_CI");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(SkipOrFailUnderCi, SkipsOutsideCiAndFailsUnderIt) {
  struct Case {
    const char* value;  // of ORV_CI, null for unset
    bool fails;
  };
  const Case cases[] = {
      {nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    CiVariable ci(c.value);
    EXPECT_EQ(test_support::under_ci(), c.fails);
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      test_support::skip_or_fail_under_ci("gadget is not installed");
    }
    ASSERT_EQ(results.size(), 1);
    const ::testing::TestPartResult& r = results.GetTestPartResult(0);
    EXPECT_EQ(r.type(), c.fails ? ::testing::TestPartResult::kFatalFailure
                                : ::testing::TestPartResult::kSkip);
    const std::string message = r.message();
    EXPECT_NE(message.find("gadget is not installed"), std::string::npos) << message;
    EXPECT_EQ(message.find("ORV_CI is set") != std::string::npos, c.fails) << message;
  }
}

}  // namespace
