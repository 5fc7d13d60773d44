// The encoder's stops: what each carries, and what the driver's catch of
// them prints.
#include "encoder/stop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "encoder_util.h"
#include "platform/console.h"
#include "tests/support/run_stops.h"

namespace {

struct StopCase {
  const char* name;
  std::function<void()> stop;
  bool interrupted;
  const char* text;  // what the driver prints for it
  int exit_code;
  const char* printed;  // what the catch puts on standard output
};

TEST(EncoderStops, EachCarriesItsTextAndExitCode) {
  platform::set_interrupt_requested(false);
  const StopCase cases[] = {
      {"fatal", [] { encoder::fatal_stop("Can't open input file."); }, false,
       "\nFatal -- Can't open input file.\n\n", 4, "\nFatal -- Can't open input file.\n\n"},
      {"fatal, other code", [] { encoder::fatal_stop("Unrecognized option", 9); }, false,
       "\nFatal -- Unrecognized option\n\n", 9, "\nFatal -- Unrecognized option\n\n"},
      // A store error without a text: the run ends without one.
      {"fatal, no text", [] { encoder::fatal_stop(nullptr); }, false, "", 4, ""},
      // The abort text goes to standard error at the very end, not here.
      {"interrupt", [] { encoder::interrupt_stop(); }, true, "\nAborted by user\n", 2, ""},
      {"key wait without a key", [] { encoder::wait_for_key([] { return -1; }); }, true,
       "\nAborted by user\n", 2, ""},
      {"interrupt key",
       [] {
         platform::set_interrupt_requested(true);
         encoder::check_interrupt();
       },
       true, "\nAborted by user\n", 2, ""},
  };
  for (const StopCase& c : cases) {
    const std::optional<recstore::RunStop> stop = test_support::caught_stop(c.stop);
    platform::set_interrupt_requested(false);
    ASSERT_TRUE(stop.has_value()) << c.name;
    EXPECT_EQ(stop->interrupted(), c.interrupted) << c.name;
    EXPECT_EQ(stop->text, c.text) << c.name;
    EXPECT_EQ(stop->exit_code, c.exit_code) << c.name;

    int code = 0;
    EXPECT_EQ(encoder_test::stop_output(c.stop, &code), c.printed) << c.name;
    platform::set_interrupt_requested(false);
    EXPECT_EQ(code, c.exit_code) << c.name;
  }
}

TEST(EncoderStops, NoStopNoText) {
  platform::set_interrupt_requested(false);
  int code = 0;
  bool ran = false;
  EXPECT_EQ(encoder_test::stop_output(
                [&] {
                  encoder::wait_for_key([] { return 'k'; });
                  ran = true;
                },
                &code),
            "");
  EXPECT_TRUE(ran);
  EXPECT_EQ(code, -1);
}

}  // namespace
