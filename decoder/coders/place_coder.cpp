#include "decoder/coders/place_coder.h"

#include <cstring>
#include <string>

#include "decoder/message_table.h"
#include "platform/dcheck.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/places.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace coders {

using recstore::intern_place;
using recstore::RecordStore;
using recstore::StoreError;
namespace place = recstore::place;

namespace {

// Reading stops once this many characters are kept; the separator and the
// character that completed the last addition may take it to 87.
constexpr unsigned kNormalMax = 85;
constexpr unsigned kNormalSize = kNormalMax + 2 + 1;  // 87 characters and a NUL
constexpr unsigned kPartsMax = 4;
constexpr unsigned kPartMax = place::kTextMax;

constexpr unsigned char kAtStandIn = 0x7F;  // a literal '@' while a line is read
constexpr unsigned char kTextEnd = 0x01;

enum class State { kStart, kWord, kBlank, kComma };

// Copies `text` into `out` with single separators; returns the length.
unsigned normalise(const char* text, bool initial_caps, char* out) {
  State state = State::kStart;
  unsigned len = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
       *p != 0 && *p != kTextEnd && len < kNormalMax; ++p) {
    unsigned char c = *p == kAtStandIn ? '@' : *p;
    if (c == ' ') {
      if (state == State::kWord) state = State::kBlank;
    } else if (c == ',') {
      if (state != State::kStart) state = State::kComma;
    } else {
      if (state == State::kComma) {
        out[len++] = ',';
        out[len++] = ' ';
      } else if (state == State::kBlank) {
        out[len++] = ' ';
      } else if (state == State::kWord && initial_caps && c >= 'A' && c <= 'Z') {
        c = static_cast<unsigned char>(c - 'A' + 'a');  // a word keeps its first letter
      }
      out[len++] = static_cast<char>(c);
      state = State::kWord;
    }
  }
  out[len] = '\0';
  return len;
}

// Where the last part of buf[0..len) begins: the first tail of at most 16
// characters that starts after a comma (and its blanks), or the whole text;
// len when there is no such tail.
unsigned last_part_start(const char* buf, unsigned len) {
  unsigned start = 0;
  while (len - start > kPartMax) {
    while (start < len && buf[start] != ',') ++start;
    if (start < len) ++start;
    while (start < len && buf[start] == ' ') ++start;
  }
  return start;
}

// Where the text after the last comma (and its blanks) begins; 0 without a
// comma.
unsigned last_element_start(const char* buf, unsigned len) {
  unsigned start = len;
  while (start > 0 && buf[start - 1] != ',') --start;
  while (start < len && buf[start] == ' ') ++start;
  return start;
}

}  // namespace

void place_code(CoderHost& host, RecordStore& store, uint8_t* slot, const char* text) {
  ORV_DCHECK(text != nullptr);
  ORV_DCHECK(store.holds(recstore::RecordKind::Subject, slot) ||
             store.holds(recstore::RecordKind::Marriage, slot));
  char buf[kNormalSize];
  unsigned len = normalise(text, host.settings().initial_caps, buf);

  uint16_t link = 0;  // the part made last encloses the next one
  unsigned parts = 0;
  bool cut = false;
  uint16_t innermost = 0;
  while (len > 0 && parts < kPartsMax) {
    if (buf[len - 1] == ' ' || buf[len - 1] == ',') {
      buf[--len] = '\0';
      continue;
    }
    unsigned start = last_part_start(buf, len);
    const char* part = buf + start;
    char cut_part[kPartMax + 1];
    if (start == len) {
      // A part longer than 16 characters keeps its first 16, as a name word
      // does, and the more specific parts before it are coded as usual.
      start = last_element_start(buf, len);
      unsigned n = kPartMax;
      while (n > 0 && buf[start + n - 1] == ' ') --n;
      std::memcpy(cut_part, buf + start, n);
      cut_part[n] = '\0';
      part = cut_part;
      cut = true;
    }
    uint16_t number = 0;
    StoreError err = intern_place(store, part, link, &number);
    if (err != StoreError::kOk) host.fatal_store_error(err);
    // Each part overwrites the field, so the innermost one remains.
    recstore::slot_fields::set_place(slot, number);
    innermost = number;
    link = number;
    ++parts;
    len = start;
    buf[len] = '\0';
  }
  // Text left over after four parts is dropped silently.
  if (cut) {
    // The place as stored, innermost part first, as gedexp writes it.
    std::string kept;
    for (uint16_t n : recstore::place_chain(store, innermost)) {
      if (n == 0) break;
      if (!kept.empty()) kept += ", ";
      kept += recstore::place_part_text(store, n);
    }
    host.report(msg::kPlacePartCut, kept.c_str());
  }
}

}  // namespace coders
}  // namespace decoder
