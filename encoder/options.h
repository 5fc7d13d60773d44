// The encoder's command line: the options, the file names and the usage text.
//
// Options are read from the second argument on; only arguments that begin
// with '/' (or, on this host, '-') are examined, and an argument beginning
// with '/' that holds a further '/' is a path, not an option (but see
// is_option for /M). Parsing never stops the program itself: it reports the first
// argument it cannot read and the driver stops.
#pragma once

#include <cstdint>
#include <string>

#include "encoder/charset.h"
#include "recstore/command_line.h"

namespace encoder {

// Set once from the command line; read by the writer, the header and the
// external text output.
struct EncoderOptions {
  uint16_t output_format = 0;   // 0 standard, 1 packed (/FP), 2 indented (/FT)
  uint16_t output_charset = 0;  // 0 ANSEL, 1 IBM PC (/CI), 2 Macintosh (/CM), 3 UTF-8 (/CU)
  std::string memo_file;        // /M<name>, upper case; empty = none
  char dest_code = 0;           // /D<c>, upper case; 0 = none
  char submission_type = 0;     // 'A' or 'D' from /DAA or /DAD; 0 = none
  uint16_t start_number = 0;    // digits after /DAA or /DAD, 16-bit wrapping
  bool pause = false;           // /P
  bool raw_text = false;        // /R

  // The UTF-8 output (/CU) is GEDCOM 5.5.1 as today's readers take it: every
  // line one that 5.5.1 allows where it stands. The other sets keep the old
  // dialect.
  bool gedcom551() const { return output_charset == kUtf8; }
};

constexpr const char* kBanner = "ORVALE III GEDCOM Encoder Version 1.11";
// The stop for a command line without arguments; --help prints its usage
// part alone (`usage_text`, from "Usage:" on).
extern const char kIncompleteCommandLine[];
const char* usage_text();

// The argument cut to 60 characters, `extension` appended, a-z raised,
// shared with the decoder.
using recstore::form_name;

// The decoder's test for an option (recstore::is_option), except that /M
// keeps a memorandum file name with a '/' in it ("/M/home/me/memo.txt" is
// /M) unless the part before the argument's last '/' is an existing
// directory ("/mnt/usb/OUT" in an existing /mnt/usb is the output path).
bool is_option(const std::string& argument);

// The output argument: the second when there are at least two and the second
// is not an option, otherwise the first without a ".EDB" it ends with.
// REQUIRES: argc >= 2.
std::string output_argument(int argc, const char* const* argv);

// Applies one option argument (one that `is_option`). Returns false when its
// letters match no option ("Unrecognized option"). Repeated options apply
// again; start_number is never reset.
bool apply_option(const std::string& argument, EncoderOptions* options);

// Applies every option from argv[2] on. Returns the index of the first
// unrecognized one, or 0 when all were read.
int read_options(int argc, const char* const* argv, EncoderOptions* options);

}  // namespace encoder
