// The run of gedimp: start-up, the phases in their fixed order, and the ways
// out of the program with their exit codes.
//
//   0 normal end; 2 interrupted by the user (or no key could come at a
//   prompt); 4 a fatal error of the command line, a file or the record store;
//   10 lack of memory or a failed memory check.
#pragma once

namespace decoder {

struct Decoder;

// One whole run on a Decoder made by the caller; returns the exit code.
int run_decoder(Decoder& d, int argc, const char* const* argv);

// The program: --help and --version, then run_decoder on a Decoder of its own.
int gedimp_main(int argc, const char* const* argv);

}  // namespace decoder
