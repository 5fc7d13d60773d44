/*
 * Turns the packed event slots of a Subject or Marriage into strings for comparison. The record's
 * slot kinds are decoded together first, then each slot's bytes are rendered with the type found
 * for it, giving one string per slot in slot order.
 */
#include "event_render_util.h"

#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/places.h"

namespace decoder_test {
namespace {

namespace fmt = recstore;

// A slot reads "-" only when its type is 0 and its bytes are all zero. An untouched slot 0 of a
// Subject still decodes as type 4, so it gives "4 none q0".
std::string slot_text(TagRunner& run, uint16_t type, const uint8_t* slot) {
  bool blank = true;
  for (unsigned i = 0; i < fmt::slot::kSize; ++i) blank = blank && slot[i] == 0;
  if (type == 0 && blank) return "-";
  std::string text = std::to_string(type) + " ";
  fmt::DateParts date = fmt::unpack_date(slot + fmt::slot::kDate);
  if (fmt::date_is_empty(slot + fmt::slot::kDate)) {
    text += "none";
  } else {
    text += std::to_string(date.year) + "/" + std::to_string(date.month_index) + "/" +
            std::to_string(date.day);
  }
  text += " q" + std::to_string(date.sure);
  uint16_t place = fmt::get_be16(slot + fmt::slot::kPlace);
  if (place != 0) {
    text += " @";
    // The chain ends at its first zero or after five entries; two parts give, for example,
    // "@SALEM|ESSEX, MASS.".
    std::array<uint16_t, 5> chain = fmt::place_chain(run.d().store, place);
    for (size_t i = 0; i < chain.size() && chain[i] != 0; ++i) {
      if (i > 0) text += "|";
      text += fmt::place_part_text(run.d().store, chain[i]);
    }
    // A place number that yields no chain stays visible: 7 would read "@?7".
    if (chain[0] == 0) text += "?" + std::to_string(place);
  }
  uint16_t source = fmt::get_be16(slot + fmt::slot::kSource);
  if (source != 0) text += " src" + std::to_string(source);
  return text;
}

}  // namespace

std::vector<std::string> subject_events(TagRunner& run, uint16_t subject) {
  const uint8_t* record = run.subject(subject);
  // Types come from the whole record, because a slot's kind is not held in the slot's own bytes.
  std::array<uint16_t, 6> types = fmt::slot_event_types(record);
  std::vector<std::string> texts;
  for (unsigned i = 0; i < fmt::subject::kSlotCount; ++i) {
    // The text of one slot may fetch place entries, never Subjects, so the
    // record's address stays good.
    texts.push_back(slot_text(run, types[i], record + fmt::subject::slot_offset(i)));
  }
  return texts;
}

std::vector<std::string> marriage_events(TagRunner& run, uint16_t marriage) {
  const uint8_t* record = run.marriage(marriage);
  std::array<uint16_t, 3> types = fmt::marriage_event_types(record);
  std::vector<std::string> texts;
  for (unsigned i = 0; i < fmt::marriage::kSlotCount; ++i) {
    texts.push_back(slot_text(run, types[i], record + fmt::marriage::slot_offset(i)));
  }
  return texts;
}

}  // namespace decoder_test
