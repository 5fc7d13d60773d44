// The command line: DecoderOptions, the input and output names, the options
// and the messages that confirm them.
//
//   GEDIMP [d:][path]<infile> [[d:][path]<outfile>] [/options]
#pragma once

#include <cstdint>
#include <string>

#include "recstore/command_line.h"

namespace decoder {

struct Decoder;

struct DecoderOptions {
  bool cross_ref_table = false;  // /C
  bool initial_caps = false;     // /L
  uint16_t default_sure = 2;     // /S1, /S2, /S3
  bool fam_marriages = false;    // /M
  bool pause = false;            // /P
  // /D. Without it, pass 1 sets 0 for a file of today's dates (plain dates
  // from 1 January to 24 March before 1753, no second year anywhere); the
  // year in force is what the database header records for gedexp.
  uint16_t double_date = 1752;
  bool double_date_given = false;  // /D was on the command line
  uint16_t default_year = 0;       // /Y; 0: dates without a year are ignored
  // /Q: the console shows only the fatal lines and --summary's table; all
  // that it would show goes to the listing file <outfile>.LOG instead.
  bool quiet = false;
  // /K: the lines gedimp reports and drops go, as GEDCOM text, into the
  // note file of the individual they stand under (decoder/kept_lines.h).
  bool keep = false;
};

extern const char kBanner[];

// The name of an argument (its first 60 characters, the extension appended,
// a-z raised) and the test for an option ('/' or '-' first, unless it is a
// host path), shared with the encoder.
using recstore::form_name;
using recstore::is_option;

// The input and output names, then the options from the second argument
// on, left to right. A bad option is a fatal stop.
// REQUIRES: argc >= 2; the store's header image is initialised (/F writes
// into its flag labels).
void read_command_line(Decoder& d, int argc, const char* const* argv);

// Whether /Q is among the options, looked at before anything is printed (the
// banner goes to the listing file too).
bool quiet_requested(int argc, const char* const* argv);

// The listing file of /Q: the output name with ".LOG" (FAMILY.LOG).
std::string quiet_log_name(const Decoder& d);

// The messages of the options in force, printed once the input is open and
// the dictionary loaded, so that a run that cannot start shows none of them.
void print_option_messages(Decoder& d);

}  // namespace decoder
