// edbtool: dump a database readably, build LEXICON.OVL from a word list,
// write a SUBDATA.HDR.
#include "tools/edbtool.h"

#include <cstdio>

namespace edbtool {
namespace {

// Shared by usage_error and --help; kDetails is added only for --help.
constexpr const char* kSynopsis =
    "Usage: edbtool dump FILE.EDB\n"
    "       edbtool lexicon WORDLIST OUT\n"
    "       edbtool subdata OUT [--name NAME] [--addr LINE]... [--phone PHONE]\n"
    "                           [--stake STAKE] [--stake-number NUMBER]\n";
constexpr const char* kDetails =
    "\n"
    "dump     prints the header and every record of a database file\n"
    "lexicon  writes the token dictionary OUT (LEXICON.OVL) from a word list,\n"
    "         one token per line (LF or CR LF), in token order\n"
    "subdata  writes the submitter file OUT (SUBDATA.HDR); --addr may be given\n"
    "         up to three times, for address lines 1 to 3\n"
    "\n"
    "Exit code 0 on success, 4 on any error.\n";

struct Command {
  const char* name;
  int (*run)(const Args&);
};
// A command is reachable only through a row here; main compares the names exactly, case included.
constexpr Command kCommands[] = {
    {"dump", run_dump},
    {"lexicon", run_lexicon},
    {"subdata", run_subdata},
};

}  // namespace

int fail(const std::string& text) {
  std::fprintf(stderr, "edbtool: %s\n", text.c_str());
  return kExitFailure;
}

// The synopsis goes to standard error here, so standard output stays free of it; --help prints it
// to standard output.
int usage_error(const std::string& text) {
  std::fprintf(stderr, "edbtool: %s\n%s", text.c_str(), kSynopsis);
  return kExitFailure;
}

}  // namespace edbtool

int main(int argc, char** argv) {
  using namespace edbtool;
  if (argc < 2) return usage_error("no command given");
  std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::fputs(kSynopsis, stdout);
    std::fputs(kDetails, stdout);
    return kExitOk;
  }
  // The arguments start after the command's name; argc is at least 2 here, so a bare "edbtool
  // dump" gives an empty list.
  Args args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (command == c.name) {
      int code = c.run(args);
      // Output is buffered, so a write error may show only at this flush. It turns a success into
      // a failure, while a command that already failed keeps its own code and message.
      if (std::fflush(stdout) != 0 && code == kExitOk) return fail("cannot write the output");
      return code;
    }
  }
  return usage_error("unknown command \"" + command + "\"");
}
