/*
 * Prints help sections as two aligned columns, measuring each section's terms before printing any
 * of its items.
 */
#include "recstore/program_help.h"

#include <algorithm>
#include <cstring>

namespace recstore {

void print_help_sections(std::FILE* out, const HelpSection* sections, size_t count) {
  for (size_t s = 0; s < count; ++s) {
    const HelpSection& section = sections[s];
    // Starts again at 0 for each section, so a long term widens its own section only.
    size_t width = 0;
    for (size_t i = 0; i < section.count; ++i) {
      width = std::max(width, std::strlen(section.items[i].term));
    }
    std::fprintf(out, "\n%s\n", section.title);
    for (size_t i = 0; i < section.count; ++i) {
      // The * in the format takes an int, hence the cast.
      std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), section.items[i].term,
                   section.items[i].text);
    }
  }
}

}  // namespace recstore
