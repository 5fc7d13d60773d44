/*
 * Builds the help text from constant tables of term and explanation, and hands them to the shared
 * recstore printer in one call. The usage part is not written here: it is cut out of the message
 * for an incomplete command line, so both show the same wording.
 */
#include "decoder/help.h"

#include <cstring>

#include "decoder/message_table.h"
#include "decoder/options.h"
#include "recstore/program_help.h"

namespace decoder {
namespace {

using recstore::HelpItem;

// Defaults are spelled out as plain text, such as 2 for /S, so a changed default must be changed
// here too. Where a string is split, the blank before the break keeps "marriage-type tag" two
// words.
constexpr HelpItem kOptions[] = {
    {"/C", "also write the cross reference listing <outfile>.CRF; default: no listing"},
    {"/L", "names, titles and places in capitals get initial capitals; default: as written"},
    {"/S1-3", "the certainty (QUAY) of events that give none: 1, 2 or 3; default: 2"},
    {"/M",
     "every FAM record makes a marriage record; default: only a FAM with a marriage-type "
     "tag"},
    {"/Fname",
     "reserve the \"*\" flag for the attribute name (up to 7 characters); default: not "
     "reserved"},
    {"/P", "pause at the start, before the database and before the text files; default: none"},
    {"/Dyear", "the last year dated double, as 12 FEB 1749/50 (up to 4 digits); default: 1752"},
    {"/Yyear",
     "the year of dates without one (up to 4 digits); default: 0, such dates are dropped"},
    {"/Q",
     "quiet: the console shows only fatal lines and the --summary table, and all it would "
     "show goes to <outfile>.LOG; default: all on the console"},
    {"/K",
     "lines that cannot be stored go, as GEDCOM lines, into the note file of their individual "
     "(a family's to both spouses); default: only reported"},
    {"--summary", "then a table of the messages and of what reached the database; default: none"},
    {"-h, --help", "this text (anywhere on the line)"},
    {"--version", "the banner line (as the only argument)"},
};

constexpr HelpItem kEnvironment[] = {
    recstore::kHelpOrvale3,
    recstore::kHelpNoClock,
    recstore::kHelpEmm,
    recstore::kHelpHeap,
};

constexpr HelpItem kExitCodes[] = {
    {"0", "the database was written"},
    {"2", "interrupted (Ctrl-C), or no key could come at a prompt"},
    {"4", "an error of the command line, a file or the database (a FATAL line says which)"},
    {"10", "lack of memory or a failed memory check"},
};

}  // namespace

void print_help(std::FILE* out) {
  // strstr gives a pointer into the message itself, dropping what stands before "Usage:"; a
  // message without that word would give null. The tables share one element type, so only their
  // order tells them apart.
  recstore::print_program_help(out, std::strstr(msg::text(msg::kIncompleteCommandLine), "Usage:"),
                               kOptions, kEnvironment, kExitCodes);
}

}  // namespace decoder
