// gedexp's run: command line, start-up, loading the database, the phases.
#pragma once

#include <functional>
#include <optional>

#include "encoder/context.h"
#include "recstore/run_stop.h"

namespace encoder {

// The whole program on a fresh Encoder, as main runs it: `run` until its end
// or a stop (run_until_stop), then every way out passes the same end: the
// streams flushed, every page and expanded memory handle given back, then
// the abort text when the user interrupted. Returns the exit code.
int run_program(Encoder& enc, int argc, const char* const* argv);

// The one place where a stop of the encoder is caught. Runs `body`; when a
// stop ends it, what `writer` still holds goes out first: at a fatal stop
// all of it (with the disk changes that takes), on the interrupt path as
// GedcomWriter::flush_for_interrupt. Then a fatal stop's text is printed on
// standard output. A stop during that flush (no key at the disk message)
// takes the place of the first one; the writer has then given up what it
// held, so that stop adds nothing. Returns the stop that ended the run, if
// any.
std::optional<recstore::RunStop> run_until_stop(GedcomWriter& writer,
                                                const std::function<void()>& body);

// Runs the program on its arguments. Returns at a normal end (exit code 0);
// every other end is a stop (encoder/stop.h).
void run(Encoder& enc, int argc, const char* const* argv);

// Once the input file is open: the header and the six sections, in file order, stopping
// at the first error with the record store's text for it.
void load_database(Encoder& enc, platform::File& input);

// The phases after the header: the FamilyArray, footnotes, subjects,
// families, the trailer, "Done".
void run_phases(Encoder& enc);

}  // namespace encoder
