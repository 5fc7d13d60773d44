#include "encoder/stop.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/files.h"

namespace encoder {

const char kAbortedByUser[] = "\nAborted by user\n";

void fatal_stop(const char* text, int code) {
  if (text != nullptr) std::printf("\nFatal -- %s\n\n", text);
  throw FatalStop{code, false};
}

void interrupt_stop() { throw FatalStop{kExitInterrupted, true}; }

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
