// Title records: a source's description kept in a Subject whose first two
// bytes are 0, written as a record whose level-0 tag is TITL.
#include <algorithm>
#include <cstring>

#include "encoder/access.h"
#include "encoder/records/attributes.h"
#include "encoder/records/event_text.h"
#include "encoder/records/subjects.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

// The author and the repository are individuals; a reference to one not in
// use is no reference.
void write_person(Encoder& enc, const char* tag, uint16_t reference) {
  const uint16_t n = valid_parent(enc.store, reference);
  if (n != 0) enc.write_line(1, nullptr, tag, xref_id('R', n).c_str());
}

void write_place(Encoder& enc, const char* tag, uint16_t place) {
  if (place != 0) enc.write_line(1, nullptr, tag, cached_place_text(enc, place).c_str());
}

}  // namespace

void write_title_record(Encoder& enc, uint16_t s, const uint8_t* subject) {
  enc.write_line(0, xref_id('R', s).c_str(), "TITL", name_text(enc, subject, false).c_str());
  write_change(enc, 1, recstore::subject_fields::changed(subject));
  write_number(enc, 1, recstore::subject_fields::number(subject));
  write_person(enc, "AUTH", recstore::subject_fields::author(subject));
  if (recstore::subject_fields::call_number(subject) != 0) {
    enc.write_line(1, nullptr, "CALN", word5_text(enc, subject).c_str());
  }
  const std::string refn = refn_text(subject);
  if (!refn.empty()) enc.write_line(1, nullptr, "REFN", refn.c_str());
  write_place(enc, "PUBL", recstore::subject_fields::publication(subject));
  write_place(enc, "SERS", recstore::subject_fields::series(subject));
  const std::string stored = recstore::subject_fields::abbreviation(subject);
  if (!stored.empty()) {
    // Up to 24 characters, ending at the first 0. An '@' here is written
    // as one '@': the abbreviation is not escaped.
    char abbreviation[recstore::subject_fields::kAbbreviationSize + 1] = {};
    std::memcpy(abbreviation, stored.data(), stored.size());
    recstore::clean_text(abbreviation, recstore::kCleanCp437,
                         recstore::subject_fields::kAbbreviationSize);
    enc.write_line(1, nullptr, "ABBR", abbreviation);
  }
  write_person(enc, "REPO", recstore::subject_fields::repository(subject));
  enc.text_lines(enc, s, TextLines::kTitle);
}

}  // namespace records
}  // namespace encoder
