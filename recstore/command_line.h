// The DOS-style command line that both programs read:
//
//   PROGRAM [d:][path]<infile> [[d:][path]<outfile>] [/options]
//
// Names are formed from their arguments, and options told from names, by
// the same rules in both.
#pragma once

#include <cstddef>
#include <string>

namespace recstore {

// Names are cut to this many characters before the extension is added.
constexpr size_t kArgumentNameMax = 60;

// c raised to upper case when it is a to z; nothing else changes, whatever
// the host's locale.
char upper_ascii(char c);
std::string upper_ascii(std::string text);

// The argument without `extension` when it ends with it in any case
// ("family.ged", "FAMILY.GED"), otherwise the argument as it is: a name given
// with the extension the program would add names the same file as the name
// without it. Any other extension stays part of the name.
std::string name_stem(const std::string& argument, const char* extension);

// The name of an argument: its stem (above), cut to its first 60
// characters, `extension` appended, a-z raised to A-Z.
std::string form_name(const std::string& argument, const char* extension);

// True when the argument is read as an option: it begins with '/' or, on
// this host, '-'; except that an argument beginning with '/' is a host path
// when it holds a further '/', whether or not its directory exists (a path
// to a missing directory stops the run at "Can't open", instead of being
// taken for an option).
bool is_option(const std::string& argument);

// "-h" and "--help": wherever either stands after the program's name, the
// program prints its help and does nothing else.
bool asks_for_help(const std::string& argument);
bool line_asks_for_help(int argc, const char* const* argv);

// The line standard error gets after the "Unrecognized option" stop: the
// argument, and where the options are listed.
std::string unrecognized_option_note(const char* program, const std::string& argument);

// `formed` (form_name of `argument`) as a "Can't open" shows it: as formed,
// unless the directory the argument names does not exist; then that
// directory as the user typed it, before the formed file name
// ("/mnt/usb/family" gives "/mnt/usb/FAMILY.EDB"), so that the user finds the
// path they gave.
std::string shown_name(const std::string& argument, const std::string& formed);

}  // namespace recstore
