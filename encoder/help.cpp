/*
 * Holds the help text as tables of name and meaning, which print_help passes with the usage lines
 * to the record store library's shared printer.
 */
#include "encoder/help.h"

#include "encoder/options.h"
#include "recstore/program_help.h"

namespace encoder {
namespace {

using recstore::HelpItem;

// Text only: apply_option in encoder/options.cpp does the parsing, so a changed option must be
// changed in both places. For example, /DAA12 there sets destination A, submission type A and
// start number 12.
constexpr HelpItem kOptions[] = {
    {"/FT", "indent each line by two blanks per level; default: the standard form"},
    {"/FP", "packed: no blank after the level and the identifier; default: the standard form"},
    {"/CI", "write the IBM PC character set (code page 437), with CHAR IBMPC; default: ANSEL"},
    {"/CM", "write the Macintosh character set, with CHAR MACINTOSH; default: ANSEL"},
    {"/CU", "write GEDCOM 5.5.1 in UTF-8; default: ANSEL"},
    {"/Mfile",
     "the file's lines as COMM and CONT of the submitter (needs SUBDATA.HDR); default: none"},
    {"/Dx", "destination A (DEST ANSTFILE, needs SUBDATA.HDR) or P (DEST PAF); default: none"},
    {"/DAAn /DADn",
     "as /DA, and a SUBN of the ancestors (A) or descendants (D) of number n; default: none"},
    {"/P", "pause after loading the dictionary and after reading the database; default: none"},
    {"/R", "copy text files whole, empty lines and lines beginning with '.' too; default: dropped"},
    {"-h, --help", "this text (anywhere on the line)"},
    {"--version", "the banner line (as the only argument)"},
};

constexpr HelpItem kEnvironment[] = {
    recstore::kHelpOrvale3,
    {"SOURCE_DATE_EPOCH",
     "seconds since 1970: that instant (UTC) is HEAD DATE; default: the clock"},
    recstore::kHelpEmm,
    recstore::kHelpHeap,
};

// run_program returns 0 when no stop ended the run, otherwise the stop's own code.
constexpr HelpItem kExitCodes[] = {
    {"0", "the GEDCOM file was written"},
    {"2", "interrupted (Ctrl-C), or no key could come at a pause"},
    {"4", "any fatal error (a \"Fatal --\" line says which)"},
};

}  // namespace

// usage_text points into kIncompleteCommandLine from "Usage:" on, so help and the stop for a
// missing argument share one wording; without that word there it would return null.
void print_help(std::FILE* out) {
  recstore::print_program_help(out, usage_text(), kOptions, kEnvironment, kExitCodes);
}

}  // namespace encoder
