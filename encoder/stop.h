// The two ways a run ends early: the fatal stop and the interrupt path.
//
// Both throw recstore::RunStop, and only run_until_stop (encoder/driver.h)
// catches it: there the lines the writer still holds go out first, with the
// console texts queued among them, then a fatal stop's text. The driver then
// flushes the streams, releases the record store, prints the abort text of
// the interrupt path and ends the program with the stop's exit code. Output
// written so far stays on disk, but never in place of a file that was there
// before the run (GedcomWriter::settle_after_stop).
#pragma once

#include <functional>

namespace encoder {

constexpr int kExitFatal = 4;
constexpr int kExitInterrupted = 2;

// Ends the run with `code`; "\nFatal -- %s\n\n" with the text (when there is
// one) comes out on standard output after the lines written before the stop.
[[noreturn]] void fatal_stop(const char* text, int code = kExitFatal);

// The interrupt key's path (also taken when no key can ever come at a wait):
// exit code 2, "\nAborted by user\n" on standard error at the very end.
[[noreturn]] void interrupt_stop();

// Takes the interrupt path when the interrupt key has been pressed. Called at
// every line written and in the phase loops.
void check_interrupt();

// Waits for one key; no key possible (or the interrupt key) takes the
// interrupt path.
void wait_for_key(const std::function<int()>& read_key);

}  // namespace encoder
