#include "encoder/stop.h"

#include <cstdio>
#include <utility>

#include "platform/console.h"
#include "platform/files.h"

namespace encoder {

namespace {

std::function<void(bool)>& stop_flush() {
  static std::function<void(bool)> flush;
  return flush;
}

void flush_before_stop(bool interrupted) {
  if (stop_flush()) stop_flush()(interrupted);
}

}  // namespace

const char kAbortedByUser[] = "\nAborted by user\n";

void set_stop_flush(std::function<void(bool interrupted)> flush) {
  stop_flush() = std::move(flush);
}

void fatal_stop(const char* text, int code) {
  flush_before_stop(false);
  if (text != nullptr) std::printf("\nFatal -- %s\n\n", text);
  throw FatalStop{code, false};
}

void interrupt_stop() {
  flush_before_stop(true);
  throw FatalStop{kExitInterrupted, true};
}

void check_interrupt() {
  if (platform::interrupt_requested()) interrupt_stop();
}

void wait_for_key(const std::function<int()>& read_key) {
  // What was printed must be on the console before the wait.
  std::fflush(stdout);
  // The user may change media while the program waits.
  platform::forget_directory_listings();
  if (read_key() < 0) interrupt_stop();
  check_interrupt();
}

}  // namespace encoder
