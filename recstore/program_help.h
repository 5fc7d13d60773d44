// What --help prints after a program's usage text: its options, the
// environment variables it reads and its exit codes, one line per item
// beginning with the item itself. The man pages (docs/man/) say the same
// things; a test keeps the two in step.
#pragma once

#include <cstddef>
#include <cstdio>

namespace recstore {

struct HelpItem {
  const char* term;  // "/S1-3", "ORVALE3", "4"
  const char* text;  // what it does, its argument and its default
};

struct HelpSection {
  const char* title;  // "Options:"
  const HelpItem* items;
  size_t count;
};

template <size_t N>
constexpr HelpSection help_section(const char* title, const HelpItem (&items)[N]) {
  return HelpSection{title, items, N};
}

// The variables of the platform, the same for every program.
inline constexpr HelpItem kHelpOrvale3 = {
    "ORVALE3", "the directory of LEXICON.OVL; unset: the current one, then PREFIX/share/orvale3"};
inline constexpr HelpItem kHelpEmm = {
    "ORVALE3_EMM", "pages[,handles]: emulated expanded memory (16 KB pages); default: none"};
inline constexpr HelpItem kHelpHeap = {
    "ORVALE3_HEAP", "kilobytes: a cap on the memory the program takes; default: no cap"};
// For the programs that never read the clock.
inline constexpr HelpItem kHelpNoClock = {
    "SOURCE_DATE_EPOCH", "not read by this program (gedexp takes it as today's date)"};

// Writes each section after an empty line: its title, then for each item two
// blanks, the term padded to the section's longest term and two blanks more,
// and the text.
void print_help_sections(std::FILE* out, const HelpSection* sections, size_t count);

// The --help of gedimp and gedexp: the usage text and a line end, then the
// options, the environment variables and the exit codes.
template <size_t O, size_t E, size_t X>
void print_program_help(std::FILE* out, const char* usage, const HelpItem (&options)[O],
                        const HelpItem (&environment)[E], const HelpItem (&exit_codes)[X]) {
  const HelpSection sections[] = {
      help_section("Options (one argument each; '-' may stand for '/'):", options),
      help_section("Environment:", environment),
      help_section("Exit codes:", exit_codes),
  };
  std::fprintf(out, "%s\n", usage);
  print_help_sections(out, sections, sizeof sections / sizeof sections[0]);
}

}  // namespace recstore
