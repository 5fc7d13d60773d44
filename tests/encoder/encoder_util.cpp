/*
 * Captures what a body prints on standard output and reports its fatal stop as an exit code, or -1
 * without one.
 */
#include "encoder_util.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "encoder/stop.h"

namespace encoder_test {
std::string stop_output(const std::function<void()>& body, int* code) {
  *code = -1;
  testing::internal::CaptureStdout();
  try {
    body();
  } catch (const encoder::FatalStop& stop) {
    *code = stop.code;
  }
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace encoder_test
