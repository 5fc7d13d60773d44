// ATTR: flag labels set on an individual or a family. The labels are the
// names of the database's twelve flags; pass 1 defined them in the order of
// their first appearance, and a label first met here is defined now.
#include <cstring>
#include <string>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

constexpr size_t kLabelSize = 7;  // then the flag's letter, which stays
constexpr size_t kCompared = 6;   // labels agreeing in 6 characters are one flag
constexpr char kPad = '$';

struct FlagGroup {
  unsigned first;  // index of the group's first label in flag_names
  uint16_t max;    // labels the group has
};
constexpr FlagGroup kIndividualFlags = {0, 9};  // '*', a-h
constexpr FlagGroup kFamilyFlags = {9, 3};      // x, y, z

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

uint8_t* label_at(Decoder& d, unsigned flag) {
  return recstore::header_fields::flag_entry(d.store.header(), flag);
}

// The flag index j of the label, defining it when it is new and its group
// has room; -1 when it is new and the group is full.
int find_flag(Decoder& d, bool family, const char (&label)[kLabelSize]) {
  const FlagGroup& group = family ? kFamilyFlags : kIndividualFlags;
  uint16_t& count = family ? d.marriage_flag_count : d.individual_flag_count;
  for (unsigned i = 0; i < count && i < group.max; ++i) {
    if (std::memcmp(label_at(d, group.first + i), label, kCompared) == 0) {
      return static_cast<int>(group.first + i);
    }
  }
  if (count >= group.max) return -1;
  std::memcpy(label_at(d, group.first + count), label, kLabelSize);
  return static_cast<int>(group.first + count++);
}

void set_individual_flag(Decoder& d, uint16_t record, unsigned j) {
  uint8_t* subject = tag_access::subject_or_null(d, record);
  if (subject == nullptr) return;
  if (j == 0) {
    recstore::subject_fields::set_star_flag(subject, true);
    return;
  }
  recstore::subject_fields::set_letter_flag(subject, j - 1, true);
}

void set_family_flag(Decoder& d, uint16_t index, unsigned j) {
  // ATTR gives a family its Marriage in pass 2; without one (passes 2 and 3
  // disagreeing) the flag has nowhere to go and is dropped.
  uint8_t* marriage = tag_access::family_marriage(d, index);
  if (marriage == nullptr) return;
  recstore::marriage_fields::set_flag(marriage, j - kFamilyFlags.first, true);
}

}  // namespace

void handle_attr(Decoder& d) {
  if (!not_level_zero(d)) return;
  LevelEntry parent = parent_entry(d);
  const bool family = parent.kind == ContextKind::Family;
  // Anywhere else, no message: the driver reports the unread value.
  if (!family && parent.kind != ContextKind::Individual) return;

  for (;;) {
    uint16_t c = read_char(d, CharMode::InLine);
    while (c == ',' || c == kBlank) c = read_char(d, CharMode::InLine);
    if (is_line_end(c)) return;
    // The label runs to the next comma (consumed) or the line's end, blanks
    // included; its first 7 characters count.
    char label[kLabelSize];
    size_t len = 0;
    for (; c != ',' && !is_line_end(c); c = read_char(d, CharMode::InLine)) {
      if (len < kLabelSize) label[len++] = c == kLiteralAt ? '@' : static_cast<char>(c);
    }
    std::memset(label + len, kPad, kLabelSize - len);

    int j = find_flag(d, family, label);
    if (j < 0) {
      // Shown without its filling.
      std::string shown(label, kLabelSize);
      shown = shown.substr(0, shown.find(kPad));
      report(d, msg::kTooManyAttributes, shown.c_str());
    } else if (family) {
      set_family_flag(d, parent.record, static_cast<unsigned>(j));
    } else {
      set_individual_flag(d, parent.record, static_cast<unsigned>(j));
    }
    if (is_line_end(c)) return;
  }
}

}  // namespace decoder
