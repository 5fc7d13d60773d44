// Everything the decoder says about its input and every reason for which it
// stops is a row of the message table (decoder/message_table.h), printed as
// one line on the console's `out` that begins with the number of the GEDCOM
// line being read:
//
//   "%lu: %s " with the line number and "Msg:" (a numbered message) or
//   "FATAL --", then "%s " for each text, then a line end.
//
// After a numbered message the run goes on; after a fatal text the program
// ends with the row's severity as exit code.
#pragma once

#include <cstdint>
#include <cstdio>

#include "decoder/message_table.h"
#include "recstore/run_stop.h"
#include "recstore/store_error.h"

namespace decoder {

struct Decoder;

// fatal_stop, fatal_store_error and abort_run alone throw recstore::RunStop;
// the driver alone catches it. A fatal stop carries the severity as exit
// code, and the driver releases the record store if it is in use; the
// interrupt path's stop carries exit code 2 and the abort text the driver
// prints.

constexpr int kExitInterrupted = 2;  // the interrupt path

// A numbered message; the run goes on. `more` is what it is about (a tag, an
// identifier, a name), or null.
void report(Decoder& d, msg::Id id, const char* more = nullptr);

// A fatal text; never returns: throws a fatal RunStop holding the text
// (with `more` after a blank) and the row's severity.
[[noreturn]] void fatal_stop(Decoder& d, msg::Fatal id, const char* more = nullptr);

// A record store failure: the fatal stop with the code's text and
// `severity` (kFile or kMemory, as the caller's step says).
[[noreturn]] void fatal_store_error(Decoder& d, recstore::StoreError code, msg::Severity severity);

// The interrupt key was pressed, or a key wait found that no key can come.
[[noreturn]] void abort_run(Decoder& d);

// Ends the run at once when the interrupt key has been pressed.
void poll_interrupt(Decoder& d);

// Writes `prompt` to the console's `err` (after flushing `out`, so the user
// sees everything said before it) and waits for one key; no key: abort_run.
void prompt_for_key(Decoder& d, const char* prompt);

// The memory check between phases: a failure is the fatal stop
// msg::kMemoryError with its code.
void check_memory(Decoder& d);

// Writes a character or a text of the database's character set to the
// console: AccentCodes 1 to 31 appear as their plain letters (a terminal
// would take them as control codes), everything else as it is.
void put_console_char(std::FILE* out, uint16_t c);
void put_console_text(std::FILE* out, const char* text);

// The same for a text that echoes the input (a value, a tag, a name): its
// line ends are left out, so that every message and echo is one whole line.
void put_input_char(std::FILE* out, uint16_t c);
void put_input_text(std::FILE* out, const char* text);

}  // namespace decoder
