// HEAD with its SOUR, DEST, DATE, (GEDC,) CHAR, FILE and NUMB lines, and the
// SUBN record of /DAA and /DAD.
#include "encoder/records/header.h"

#include <cstdio>
#include <string>

#include "encoder/access.h"
#include "encoder/charset.h"
#include "encoder/phases.h"
#include "encoder/records/attributes.h"
#include "encoder/stop.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/textfile_names.h"

namespace encoder {
namespace {

// The destinations /D accepts, with the value of their DEST line.
struct Destination {
  char code;
  const char* value;
};
constexpr Destination kDestinations[] = {{'A', "ANSTFILE"}, {'P', "PAF"}};
// The code that names NPS is known but not supported.
constexpr char kNpsCode = 'N';

// The CHAR value of each output character set, by OutputCharset. GEDCOM
// makes the line mandatory, and today's readers do not take a file without
// one as ANSEL, so the default set names itself too.
constexpr const char* kCharsetNames[] = {"ANSEL", "IBMPC", "MACINTOSH", "UTF-8"};

struct SubmissionType {
  char code;
  const char* value;
};
constexpr SubmissionType kSubmissionTypes[] = {{'A', "Ancestor"}, {'D', "Descendant"}};

void write_destination(Encoder& enc) {
  const char code = enc.options.dest_code;
  if (code == 0) return;
  if (code == kNpsCode) fatal_stop("This option is not supported.");
  for (const Destination& d : kDestinations) {
    if (d.code == code) {
      enc.write_line(1, nullptr, "DEST", d.value);
      return;
    }
  }
  fatal_stop("Invalid DEST option.\nValid codes are A(nstfile), N(ps), P(af).");
}

// The SUBN record. The starting individual is the first Subject, title
// records included, whose number is the one given.
void write_submission(Encoder& enc) {
  const char type = enc.options.submission_type;
  const char* value = nullptr;
  for (const SubmissionType& t : kSubmissionTypes) {
    if (t.code == type) value = t.value;
  }
  if (value == nullptr) return;
  enc.write_line(0, nullptr, "SUBN", nullptr);
  enc.write_line(1, nullptr, "TYPE", value);
  const uint16_t wanted = enc.options.start_number;
  if (wanted == 0) return;
  // One pass, done once per run.
  const uint32_t count = enc.store.count(recstore::RecordKind::Subject);
  for (uint32_t j = 1; j <= count; ++j) {
    const uint8_t* subject = subject_ptr(enc.store, static_cast<uint16_t>(j));
    if (recstore::subject_fields::number(subject) == wanted) {
      enc.write_line(1, nullptr, "INDI", xref_id('R', j).c_str());
      return;
    }
  }
  fatal_stop("Specified starting individual record number not found");
}

}  // namespace

namespace records {

bool destination_refused(char dest_code) {
  if (dest_code == 0) return false;
  for (const Destination& d : kDestinations) {
    if (d.code == dest_code) return false;
  }
  return true;
}

std::string header_date(const platform::CivilDate& date) {
  const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
  char text[48];
  std::snprintf(text, sizeof text, "%2u %s %u", static_cast<unsigned>(date.day),
                recstore::kMonthNames[month - 1], static_cast<unsigned>(date.year));
  return text;
}

}  // namespace records

void write_header(Encoder& enc) {
  enc.write_line(0, nullptr, "HEAD", nullptr);
  enc.write_line(1, nullptr, "SOUR", "ORVALEIII");
  write_destination(enc);
  enc.write_line(1, nullptr, "DATE", records::header_date(platform::current_date()).c_str());
  const uint16_t charset = enc.options.output_charset;
  // The name of the first volume, without its directory.
  const std::string& output = enc.output_name;
  const std::string file = output.substr(recstore::base_name_start(output));
  if (enc.options.gedcom551()) {
    // UTF-8 is a set of GEDCOM 5.5.1, so that output says which GEDCOM it
    // is, and has no number under FILE. Gramps ignores a FORM line whose
    // GEDC line follows the DATE line: FILE comes between them.
    enc.write_line(1, nullptr, "FILE", file.c_str());
    enc.write_line(1, nullptr, "GEDC", nullptr);
    enc.write_line(2, nullptr, "VERS", "5.5.1");
    enc.write_line(2, nullptr, "FORM", "LINEAGE-LINKED");
    enc.write_line(1, nullptr, "CHAR", kCharsetNames[charset]);
  } else {
    if (charset < sizeof kCharsetNames / sizeof kCharsetNames[0]) {
      enc.write_line(1, nullptr, "CHAR", kCharsetNames[charset]);
    }
    enc.write_line(1, nullptr, "FILE", file.c_str());
    records::write_number(enc, 2, recstore::header_fields::file_number(enc.store.header()));
  }
  records::write_submitter_part(enc);
  write_submission(enc);
}

}  // namespace encoder
