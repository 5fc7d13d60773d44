// Everything the decoder says about its input and every reason for which it
// stops goes through report_message: one line on the console's `out` that
// begins with the number of the GEDCOM line being read.
//
//   "%lu: %s " with the line number and "Msg:" (severity 0) or "FATAL --",
//   then "%s " for each text, then a line end.
//
// Severity 0 is a message and the run goes on. Any other severity is fatal:
// the line is written and the program ends with the severity as exit code.
#pragma once

#include <cstdint>
#include <cstdio>

#include "recstore/run_stop.h"

namespace decoder {

struct Decoder;

// fatal_stop and abort_run alone throw recstore::RunStop; the driver alone
// catches it. A fatal stop carries the severity as exit code, and the driver
// releases the record store if it is in use; the interrupt path's stop
// carries exit code 2 and the abort text the driver prints.

constexpr uint16_t kSeverityFile = 4;     // the command line, a file, the store
constexpr uint16_t kSeverityMemory = 10;  // lack of memory, failed memory check
constexpr int kExitInterrupted = 2;       // the interrupt path

// `more` is what the message is about (a tag, an identifier, a name), or
// null. Returns only when `severity` is 0.
void report_message(Decoder& d, uint16_t severity, const char* text, const char* more = nullptr);

// A fatal message; never returns: throws a fatal RunStop holding the
// message (with `more` after a blank).
[[noreturn]] void fatal_stop(Decoder& d, uint16_t severity, const char* text,
                             const char* more = nullptr);

// The interrupt key was pressed, or a key wait found that no key can come.
[[noreturn]] void abort_run(Decoder& d);

// Ends the run at once when the interrupt key has been pressed.
void poll_interrupt(Decoder& d);

// Writes `prompt` to the console's `err` (after flushing `out`, so the user
// sees everything said before it) and waits for one key; no key: abort_run.
void prompt_for_key(Decoder& d, const char* prompt);

// The memory check between phases: a failure is the fatal stop
// "Memory error" with its code (severity 10).
void check_memory(Decoder& d);

// Writes a character or a text of the database's character set to the
// console: AccentCodes 1 to 31 appear as their plain letters (a terminal
// would take them as control codes), everything else as it is.
void put_console_char(std::FILE* out, uint16_t c);
void put_console_text(std::FILE* out, const char* text);

}  // namespace decoder
