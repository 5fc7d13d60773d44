// Runs the decoder's passes 1 to 3 over a small GEDCOM text with the real
// TagTable, for the tests of the individual and family handlers, and reads
// back the records. A line tagged _P is a probe: it notes its parent's
// LevelStack entry, so a test sees what the line above it opened. A line
// tagged _T is a personal title, as the TITL handler hands it on under an
// individual or its NAME.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/context.h"
#include "decoder/xref.h"
#include "decoder_fixture_util.h"

namespace decoder_test {

// One decoder with its record store set up as the run sets it up.
class TagRunner {
 public:
  TagRunner();
  decoder::Decoder& d() { return f.d(); }

  // Passes 1, 2 and 3 over "0 HEAD", the lines, "0 TRLR", as the run does.
  void run(const std::string& lines);
  // One line alone, its parent entry set by hand, after whatever ran
  // before: the handler is called as pass 3 calls it (the line read, the
  // handler, store_level, then the driver's check of what is left, 010).
  void call(decoder::TagHandler handler, const std::string& line,
            const decoder::LevelEntry& parent);
  // Every message so far, passes 1 and 2 included.
  std::string out() { return f.out(); }

  uint8_t* subject(uint16_t n);
  uint8_t* marriage(uint16_t n);
  uint16_t subjects();
  uint16_t marriages();
  decoder::FamilyEntry family(uint16_t index);
  uint16_t be16(const uint8_t* p, unsigned offset);
  uint16_t le16(const uint8_t* p, unsigned offset);
  // name_words[0..4] as text, words joined by blanks; [5] alone.
  std::string name(uint16_t n);
  std::string occupation(uint16_t n);
  std::string chunk_text(uint16_t number);
  bool female(uint16_t n);
  // Bits 7-6 of Subject byte `offset`; bits 5-0 of the refn bytes as text.
  unsigned status(uint16_t n, unsigned offset);
  std::string refn(uint16_t n);

  // What the probes saw, in order: "kind/record".
  static std::vector<std::string>& probes();

  DecoderFixture f;
};

class TagRun : public ::testing::Test, public TagRunner {};

}  // namespace decoder_test
