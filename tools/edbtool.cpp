// edbtool: dump a database readably, build LEXICON.OVL from a word list,
// write a SUBDATA.HDR.
#include "tools/edbtool.h"

#include <cstdio>

#include "recstore/command_line.h"
#include "recstore/program_help.h"

namespace edbtool {
namespace {

constexpr const char* kVersion = "edbtool, the ORVALE III database tool, version 1.0";
// Goes to standard output when help is asked for and to standard error after a usage error. It is
// kept by hand, so a changed option has to be changed here and in kCommandItems.
constexpr const char* kSynopsis =
    "Usage: edbtool dump FILE[.EDB]\n"
    "       edbtool lexicon WORDLIST OUT\n"
    "       edbtool subdata OUT [--name NAME] [--addr LINE]... [--phone PHONE]\n"
    "                           [--stake STAKE] [--stake-number NUMBER]\n";
constexpr recstore::HelpItem kCommandItems[] = {
    {"dump FILE[.EDB]",
     "print the header and every record of FILE.EDB (as gedexp reads it), texts in UTF-8"},
    {"lexicon WORDLIST OUT",
     "write LEXICON.OVL as OUT from a word list, one token per line in order"},
    {"subdata OUT ...",
     "write SUBDATA.HDR as OUT; fields empty unless given, --addr up to 3 times"},
    {"-h, --help", "this text (anywhere on the line)"},
    {"--version", "the version line (as the only argument)"},
};
constexpr recstore::HelpItem kEnvironment[] = {
    recstore::kHelpOrvale3,
    recstore::kHelpNoClock,
    recstore::kHelpEmm,
    recstore::kHelpHeap,
};
constexpr recstore::HelpItem kExitCodes[] = {
    {"0", "done"},
    {"4", "any error: a usage error, a file that cannot be read or written, a damaged database"},
};
constexpr recstore::HelpSection kSections[] = {
    recstore::help_section("Commands:", kCommandItems),
    recstore::help_section("Environment (dump reads the dictionary for its token words):",
                           kEnvironment),
    recstore::help_section("Exit codes:", kExitCodes),
};

struct Command {
  const char* name;
  int (*run)(const Args&);
};
// main looks the first argument up here by exact match. A new command needs a row here as well as
// its texts in kSynopsis and kCommandItems.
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

int usage_error(const std::string& text) {
  std::fprintf(stderr, "edbtool: %s\n%s", text.c_str(), kSynopsis);
  return kExitFailure;
}

}  // namespace edbtool

int main(int argc, char** argv) {
  using namespace edbtool;
  if (argc < 2) return usage_error("no command given");
  std::string command = argv[1];
  // Tested before any command runs, so "edbtool dump FAM --help" prints the help and opens no
  // database.
  if (recstore::line_asks_for_help(argc, argv)) {
    std::fputs(kSynopsis, stdout);
    recstore::print_help_sections(stdout, kSections, sizeof kSections / sizeof kSections[0]);
    return kExitOk;
  }
  // With further arguments, "--version" is looked up as a command and ends as an unknown one.
  if (argc == 2 && command == "--version") {
    std::printf("%s\n", kVersion);
    return kExitOk;
  }
  // The argc test above guarantees that argv + 2 is not past the end; with no further words the
  // list is empty.
  Args args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (command == c.name) {
      int code = c.run(args);
      // Output is buffered, so a full disk may show only at this flush. A command that has already
      // failed keeps its own code and gets no second message.
      if (std::fflush(stdout) != 0 && code == kExitOk) return fail("cannot write the output");
      return code;
    }
  }
  return usage_error("unknown command \"" + command + "\"");
}
