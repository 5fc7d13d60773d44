// The two ways a run ends early: the fatal stop and the interrupt path.
//
// Both unwind to main by throwing `FatalStop`; main alone catches it,
// flushes the streams, releases the record store and ends the program with
// the stop's exit code. Output written so far stays on disk.
#pragma once

#include <functional>

namespace encoder {

constexpr int kExitFatal = 4;
constexpr int kExitInterrupted = 2;

// Thrown only by the functions below; caught only by main.
struct FatalStop {
  int code;
  bool interrupted;  // main prints the abort text after releasing the store
};

// Prints "\nFatal -- %s\n\n" with the text (when there is one) on standard
// output and ends the run with `code`.
[[noreturn]] void fatal_stop(const char* text, int code = kExitFatal);

// The interrupt key's path (also taken when no key can ever come at a wait):
// exit code 2, "\nAborted by user\n" on standard error.
[[noreturn]] void interrupt_stop();

// Takes the interrupt path when the interrupt key has been pressed. Called at
// every line written and in the phase loops.
void check_interrupt();

// Waits for one key; no key possible (or the interrupt key) takes the
// interrupt path.
void wait_for_key(const std::function<int()>& read_key);

// What must come out before a stop ends the run: the writer's pending lines
// and the console texts queued among them. Both stops call it first,
// `interrupted` telling which one; a fatal stop prints its text only after
// it. The driver sets it for the run (an empty function: none). A stop that
// comes while it runs (a key wait of a volume change) reaches it again; the
// writer then does nothing.
void set_stop_flush(std::function<void(bool interrupted)> flush);

// The abort text, printed by main.
extern const char kAbortedByUser[];

}  // namespace encoder
