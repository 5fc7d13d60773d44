/*
 * Runs a body under the driver's stop handling while gtest captures standard output, and reduces
 * the outcome to the printed text and an exit code.
 */
#include "encoder_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "encoder/driver.h"

namespace encoder_test {

std::string stop_output(const std::function<void()>& body, int* code,
                        encoder::GedcomWriter* writer) {
  encoder::GedcomWriter idle;
  testing::internal::CaptureStdout();
  const std::optional<recstore::RunStop> stop =
      encoder::run_until_stop(writer != nullptr ? *writer : idle, body);
  std::fflush(stdout);
  *code = stop ? stop->exit_code : -1;
  return testing::internal::GetCapturedStdout();
}

}  // namespace encoder_test
