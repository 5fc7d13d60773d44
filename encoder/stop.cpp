#include "encoder/stop.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/files.h"
#include "recstore/run_stop.h"

namespace encoder {

void fatal_stop(const char* text, int code) {
  std::string printed;
  if (text != nullptr) printed.append("\nFatal -- ").append(text).append("\n\n");
  throw recstore::RunStop{recstore::RunStop::Kind::kFatal, std::move(printed), code};
}

void interrupt_stop() {
  throw recstore::RunStop{recstore::RunStop::Kind::kInterrupted, "\nAborted by user\n",
                          kExitInterrupted};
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
