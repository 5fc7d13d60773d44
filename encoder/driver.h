// gedexp's run: command line, start-up, loading the database, the phases.
#pragma once

#include "encoder/context.h"

namespace encoder {

// Runs the program on its arguments. Returns at a normal end (exit code 0);
// every other end throws FatalStop (encoder/stop.h), which only main catches.
// Either way main then releases the record store.
void run(Encoder& enc, int argc, const char* const* argv);

// Start-up step 9: the header and the six sections, in file order, stopping
// at the first error with the record store's text for it.
void load_database(Encoder& enc, platform::File& input);

// The phases after the header: the FamilyArray, footnotes, subjects,
// families, the trailer, "Done".
void run_phases(Encoder& enc);

}  // namespace encoder
