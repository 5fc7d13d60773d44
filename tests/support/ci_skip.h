// What a test does when something it needs from the machine is not there: a
// tool, an example file, a program that does not start. On a developer's
// machine it skips with the reason; under CI, which installs all of these
// and sets ORV_CI, it fails instead, so a broken image cannot pass unseen.
#pragma once

#include <string>

namespace test_support {

// Whether the tests run under CI: ORV_CI is set to anything but "" or "0".
bool under_ci();

// Skips the running test with `why`, or fails it under CI. Like GTEST_SKIP
// in a helper it only returns from this function: the caller returns next
// (or goes on with what it can still check).
void skip_or_fail_under_ci(const std::string& why);

}  // namespace test_support
