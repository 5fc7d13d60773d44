#include "encoder/options.h"

#include <cstring>

#include "platform/dcheck.h"
#include "platform/files.h"

namespace encoder {

const char kIncompleteCommandLine[] =
    "Incomplete command line\n\n"
    "Usage: GEDEXP [d:][path]<infile> [[d:][path]<outfile>] [/options]\n\n"
    "      where <infile> has a .EDB extension (do not supply), and\n"
    "            <outfile> will have a .GED extension (do not supply), and\n"
    "            options include /CI, /CM, /Mx, /Dx, /P, /R, /FT, and /FP.";

const char* usage_text() { return std::strstr(kIncompleteCommandLine, "Usage:"); }

namespace {

// Only a to z are raised: names and option letters never go through the
// host's locale.
using recstore::upper_ascii;

// The character at i, or 0 past the end (as the terminator of a C string).
char at(const std::string& text, size_t i) { return i < text.size() ? text[i] : '\0'; }

void read_start_number(const std::string& argument, size_t from, uint16_t* number) {
  for (size_t i = from; i < argument.size() && argument[i] >= '0' && argument[i] <= '9'; ++i) {
    // The number is 16-bit and wraps, as it always has; a second /DAA or
    // /DAD argument continues it.
    *number = static_cast<uint16_t>(*number * 10u + static_cast<unsigned>(argument[i] - '0'));
  }
}

}  // namespace

bool is_option(const std::string& argument) {
  if (argument.size() > 1 && argument[0] == '/' && upper_ascii(argument[1]) == 'M') {
    const size_t last = argument.rfind('/');
    if (last != 0) return !platform::is_directory(argument.substr(0, last));
  }
  return recstore::is_option(argument);
}

std::string output_argument(int argc, const char* const* argv) {
  ORV_DCHECK(argc >= 2);
  if (argc >= 3 && !is_option(argv[2])) return argv[2];
  // "family.edb" alone writes FAMILY.GED, as "family" does.
  return recstore::name_stem(argv[1], ".EDB");
}

bool apply_option(const std::string& argument, EncoderOptions* options) {
  switch (upper_ascii(at(argument, 1))) {
    case 'F':
      switch (upper_ascii(at(argument, 2))) {
        case 'P':
          options->output_format = 1;
          return true;
        case 'T':
          options->output_format = 2;
          return true;
      }
      return false;
    case 'C':
      switch (upper_ascii(at(argument, 2))) {
        case 'I':
          options->output_charset = 1;
          return true;
        case 'M':
          options->output_charset = 2;
          return true;
        case 'U':
          options->output_charset = 3;
          return true;
      }
      return false;
    case 'M':
      options->memo_file = upper_ascii(argument.substr(2));
      return true;
    case 'D': {
      options->dest_code = upper_ascii(at(argument, 2));
      char type = upper_ascii(at(argument, 3));
      if (options->dest_code == 'A' && (type == 'A' || type == 'D')) {
        options->submission_type = type;
        read_start_number(argument, 4, &options->start_number);
      }
      return true;
    }
    case 'P':
      options->pause = true;
      return true;
    case 'R':
      options->raw_text = true;
      return true;
  }
  return false;
}

int read_options(int argc, const char* const* argv, EncoderOptions* options) {
  for (int i = 2; i < argc; ++i) {
    if (!is_option(argv[i])) continue;  // the output name, or an ignored argument
    if (!apply_option(argv[i], options)) return i;
  }
  return 0;
}

}  // namespace encoder
