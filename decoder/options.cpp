// The command line: names, options and their messages.
#include "decoder/options.h"

#include <cstdio>
#include <cstring>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "platform/dcheck.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/run_stop.h"

namespace decoder {
namespace {

constexpr size_t kFlagLabelMax = 7;
constexpr size_t kYearDigitsMax = 4;

// Flag 0's label in the header image: 7 characters filled with '$'.
char* flag0_label(Decoder& d) {
  return reinterpret_cast<char*>(recstore::header_fields::flag_entry(d.store.header(), 0));
}

// /D and /Y: the characters from the third on, all digits, at most four.
uint16_t read_year_digits(Decoder& d, const char* arg) {
  const char* digits = arg + 2;
  size_t count = std::strlen(digits);
  bool bad = count > kYearDigitsMax;
  uint16_t value = 0;
  for (size_t i = 0; i < count && !bad; ++i) {
    if (digits[i] < '0' || digits[i] > '9') bad = true;
    value = static_cast<uint16_t>(value * 10 + (digits[i] - '0'));
  }
  if (bad) fatal_stop(d, msg::kBadYearOption);
  return value;
}

// The stop for an unknown option, then a line on standard error that names it:
// the stop's own line says only that some option was not recognised.
[[noreturn]] void stop_at_unrecognized_option(Decoder& d, const char* arg) {
  try {
    fatal_stop(d, msg::kUnrecognizedOption);
  } catch (const recstore::RunStop&) {
    std::fflush(d.console.out);
    std::fputs(recstore::unrecognized_option_note("gedimp", arg).c_str(), d.console.err);
    throw;
  }
}

void read_option(Decoder& d, const char* arg) {
  DecoderOptions& o = d.options;
  switch (recstore::upper_ascii(arg[1])) {
    case 'C':
      o.cross_ref_table = true;
      break;
    case 'L':
      o.initial_caps = true;
      break;
    case 'S':
      // The character behind the letter, whatever it is, minus '0'.
      o.default_sure = static_cast<uint16_t>(static_cast<unsigned char>(arg[2]) - '0');
      if (o.default_sure < 1 || o.default_sure > 3) {
        fatal_stop(d, msg::kBadSureDefault);
      }
      break;
    case 'M':
      o.fam_marriages = true;
      break;
    case 'F': {
      // The name is copied over the label's first characters; the rest of
      // the label keeps what it held.
      char* label = flag0_label(d);
      for (size_t i = 0; i < kFlagLabelMax && arg[2 + i] != '\0'; ++i) label[i] = arg[2 + i];
      d.individual_flag_count = 1;
      break;
    }
    case 'P':
      o.pause = true;
      break;
    case 'D':
      o.double_date = read_year_digits(d, arg);
      o.double_date_given = true;
      break;
    case 'Y':
      o.default_year = read_year_digits(d, arg);
      break;
    case 'Q':
      o.quiet = true;
      break;
    case 'K':
      o.keep = true;
      break;
    default:
      stop_at_unrecognized_option(d, arg);
  }
}

}  // namespace

const char kBanner[] = "ORVALE III GEDCOM Decoder Version 1.09";

void read_command_line(Decoder& d, int argc, const char* const* argv) {
  ORV_DCHECK(argc >= 2);
  ORV_DCHECK(recstore::flag_name(d.store.header(), 0) == "*");  // as init_header leaves it
  d.input.name = form_name(argv[1], ".GED");
  d.input.extension_at = d.input.name.size() - 4;
  d.input_shown = recstore::shown_name(argv[1], d.input.name);
  bool second_is_name = argc > 2 && !is_option(argv[2]);
  // "family.ged" alone writes FAMILY.EDB, as "family" does.
  const std::string output_argument =
      second_is_name ? argv[2] : recstore::name_stem(argv[1], ".GED");
  d.output_name = form_name(output_argument, ".EDB");
  d.output_shown = recstore::shown_name(output_argument, d.output_name);
  for (int i = 2; i < argc; ++i) {
    if (is_option(argv[i])) read_option(d, argv[i]);
  }
}

bool quiet_requested(int argc, const char* const* argv) {
  for (int i = 2; i < argc; ++i) {
    if (is_option(argv[i]) && recstore::upper_ascii(argv[i][1]) == 'Q') return true;
  }
  return false;
}

std::string quiet_log_name(const Decoder& d) {
  return d.output_name.substr(0, d.output_name.size() - 4) + ".LOG";
}

void print_option_messages(Decoder& d) {
  const DecoderOptions& o = d.options;
  std::FILE* out = d.console.out;
  if (o.cross_ref_table) std::fputs("A Cross reference table has been specified.\n", out);
  if (d.individual_flag_count != 0) {
    // The label up to its first '$'.
    const char* label = flag0_label(d);
    size_t length = 0;
    while (length < kFlagLabelMax && label[length] != '$') ++length;
    std::string name(label, length);
    std::fprintf(out, "The \"*\"-flag will be reserved for \"%s\".\n", name.c_str());
  }
  if (o.initial_caps) std::fputs("All-caps names will be changed to initial caps.\n", out);
  std::fprintf(out, "A default sure-level of %u will be used.\n", o.default_sure);
  if (o.fam_marriages) std::fputs("All FAM tags will create marriage records.\n", out);
  if (o.pause) std::fputs("The program will pause for disk swapping.\n", out);
  if (o.keep) std::fputs("Lines that can't be stored will be kept in the note files.\n", out);
  std::fprintf(out, "A double-date of %u will be assumed.\n", o.double_date);
  if (o.default_year != 0) {
    std::fprintf(out, "A default year of %u will be used for dates without year information.\n\n",
                 o.default_year);
  } else {
    std::fputs("Dates without year information will be ignored.\n\n", out);
  }
}

}  // namespace decoder
