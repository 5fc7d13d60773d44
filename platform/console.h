// The console services: one key without echo, and the interrupt key.
//
// The interrupt key is SIGINT, SIGQUIT or SIGTERM. The handler only sets a
// flag; the programs poll `interrupt_requested` at the next byte read, the
// next line written and inside every key wait, and then take their abort path.
#pragma once

namespace platform {

// Reads one key without echo: from the terminal when standard input is one
// (non-canonical, no echo, one byte), otherwise one byte of standard input.
// Returns the byte (0..255), or -1 when no key can ever come (end of file,
// closed or unreadable input) or the interrupt key was pressed while waiting:
// the caller then takes its abort path.
int read_key();

// Installs the handlers for SIGINT, SIGQUIT and SIGTERM (idempotent).
void install_interrupt_handler();
// True once the interrupt key has been pressed.
bool interrupt_requested();
// For tests: clears or raises the flag by hand.
void set_interrupt_requested(bool on);

}  // namespace platform
