// The flag labels of pass 1: ATTR values name the flags of individuals and
// families, in the order in which the labels first appear in the input.
#include <cstring>

#include "decoder/context.h"
#include "decoder/reader.h"
#include "decoder/xref.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

constexpr unsigned kLabelSize = 7;  // then the flag's letter, which stays
constexpr size_t kLabelRead = 6;    // a longer word continues as the next label
constexpr char kPad = '$';

constexpr unsigned kIndividualFirst = 0;
constexpr uint16_t kIndividualMax = 9;  // '*', a-h
constexpr unsigned kMarriageFirst = 9;
constexpr uint16_t kMarriageMax = 3;  // x, y, z

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

uint8_t* label_at(Decoder& d, unsigned flag) {
  return recstore::header_fields::flag_entry(d.store.header(), flag);
}

// Gives the label to the next free flag of its type unless one of the
// labels defined so far already reads the same, 7 characters compared.
void define_label(Decoder& d, unsigned type, const uint8_t (&label)[kLabelSize]) {
  unsigned first = type == 1 ? kIndividualFirst : kMarriageFirst;
  uint16_t max = type == 1 ? kIndividualMax : kMarriageMax;
  uint16_t& count = type == 1 ? d.individual_flag_count : d.marriage_flag_count;
  for (unsigned i = 0; i < count && i < max; ++i) {
    if (std::memcmp(label_at(d, first + i), label, kLabelSize) == 0) return;
  }
  if (count >= max) return;  // the table is full: the label is dropped
  std::memcpy(label_at(d, first + count), label, kLabelSize);
  ++count;
}

}  // namespace

void read_flag_names(Decoder& d, unsigned type) {
  if (type != 1 && type != 2) return;
  for (;;) {
    uint16_t c = read_char(d, CharMode::InLine);
    while (c == ',' || c == ' ') c = read_char(d, CharMode::InLine);
    if (is_line_end(c)) return;
    uint8_t label[kLabelSize];
    size_t stored = 0;
    for (;;) {
      label[stored++] = static_cast<uint8_t>(c == kLiteralAt ? '@' : c);
      if (stored == kLabelRead) break;  // nothing more is read for this label
      c = read_char(d, CharMode::InLine);
      if (c == ',' || is_line_end(c)) break;  // the comma is consumed
    }
    std::memset(label + stored, kPad, kLabelSize - stored);
    define_label(d, type, label);
  }
}

}  // namespace decoder
