/*
 * Turns packed record fields into short GEDCOM lines and hands each to enc.write_line; nothing is
 * kept between calls. The number lines are written even for 0, while the change date and the flag
 * list can produce no line. For flags, the record supplies the bits and the database header
 * supplies the labels.
 */
#include "encoder/records/attributes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

// Flag numbers: 0 is '*', 1-8 are a-h, 9-11 are the Marriage flags x, y, z.
constexpr unsigned kFirstLetterFlag = 1;
constexpr unsigned kSubjectFlagCount = 9;
constexpr unsigned kFirstMarriageFlag = 9;
// The joined labels are cleaned within this many characters.
constexpr size_t kFlagListMax = 73;

// k runs from 0 to 8; letter_flag counts from 0, so k = 1 (a) reads letter 0 and k = 8 (h) letter
// 7.
bool subject_flag_set(const uint8_t* subject, unsigned k) {
  if (k == 0) return recstore::subject_fields::star_flag(subject);
  return recstore::subject_fields::letter_flag(subject, k - kFirstLetterFlag);
}

}  // namespace

void write_change(Encoder& enc, unsigned level, const uint8_t* field) {
  if (!recstore::short_date_present(field)) return;
  const recstore::ShortDateParts date = recstore::unpack_short_date(field);
  enc.write_line(level, nullptr, "CHAN", nullptr);
  const std::string text = std::to_string(date.day) + " " +
                           recstore::kMonthNames[date.month_index] + " " +
                           std::to_string(date.year);
  enc.write_line(level + 1, nullptr, "DATE", text.c_str());
}

void write_number(Encoder& enc, unsigned level, uint16_t value) {
  enc.write_line(level, nullptr, "NUMB", std::to_string(value).c_str());
}

void write_record_number(Encoder& enc, unsigned level, uint16_t value) {
  enc.write_line(level, nullptr, enc.options.gedcom551() ? "RIN" : "NUMB",
                 std::to_string(value).c_str());
}

void write_flags(Encoder& enc, unsigned level, const uint8_t* record, bool is_marriage) {
  std::string list;
  const uint8_t* header = enc.store.header();
  if (is_marriage) {
    for (unsigned j = 0; j < 3; ++j) {
      if (recstore::marriage_fields::flag(record, j)) {
        // Marriage labels follow the nine subject labels in the header: j = 2 (z) takes name 11.
        list += recstore::flag_name(header, kFirstMarriageFlag + j) + ",";
      }
    }
  } else {
    for (unsigned k = 0; k < kSubjectFlagCount; ++k) {
      if (subject_flag_set(record, k)) list += recstore::flag_name(header, k) + ",";
    }
  }
  if (list.empty()) return;
  list.pop_back();  // the last ','

  // Zeroed and one byte longer than the limit, so a full 73-character copy stays terminated; a
  // longer list is cut there, possibly inside a label.
  char cleaned[kFlagListMax + 1] = {};
  std::memcpy(cleaned, list.data(), std::min(list.size(), kFlagListMax));
  recstore::clean_text(cleaned, recstore::kCleanCp437, kFlagListMax);
  // Escaping follows the cut, so the cut cannot split an escaped '@'.
  enc.write_line(level, nullptr, "ATTR", escape_at(cleaned));
}

}  // namespace records
}  // namespace encoder
