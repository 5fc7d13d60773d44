/*
 * Reads ORV_CI at each call to choose between failing and skipping the running test.
 */
#include "ci_skip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test_support {

bool under_ci() {
  const char* value = std::getenv("ORV_CI");
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void skip_or_fail_under_ci(const std::string& why) {
  if (under_ci()) {
    // GTEST_FAIL returns from this function, so the skip below is not reached.
    GTEST_FAIL() << why << " (ORV_CI is set: under CI this must be there, so it fails the test)";
  }
  GTEST_SKIP() << "SKIPPED: " << why;
}

}  // namespace test_support
