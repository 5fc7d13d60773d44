// Runs passes 1 to 3 over a small GEDCOM text with the real TagTable, for
// the tests of the header, source, footnote and text handlers and of the
// outputs that follow them, and reads back what they made. The dictionary
// holds a few words (kWords, token k at position k).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decoder/context.h"
#include "decoder_fixture_util.h"

namespace decoder_test {

class SourceRunner {
 public:
  // Token 0 can never be found; "register" is token 1, "of" token 4.
  static const std::vector<std::string>& lexicon_words();

  SourceRunner();
  ~SourceRunner();
  decoder::Decoder& d() { return f.d(); }

  // Passes 1, 2 and 3 over the text as given (no header or trailer added).
  // The SourceCounters stay, so that a test can read them.
  void run(const std::string& ged);
  // What pass 3 does after the passes: numbering, and the text-file pass
  // into the scratch directory (database T.EDB there).
  void write_texts();
  // One line read and handled as pass 3 does it (the handler, store_level,
  // the driver's 010 for what is left), with `parent` as the entry one
  // level up; nothing before it ran.
  void call(decoder::TagHandler handler, const std::string& line,
            const decoder::LevelEntry& parent);

  std::string out() { return f.out(); }
  std::string file(const std::string& name);  // "" when missing
  // Subject n's text file of that extension, named by the number numbering
  // gave it; "" when missing.
  std::string text_file(uint16_t n, const char* extension);

  std::vector<uint16_t> footnote(uint16_t n);
  uint8_t counter(uint16_t n) { return d().source_counters[n]; }
  uint16_t count(int kind);  // a recstore::RecordKind value
  uint8_t* subject(uint16_t n);
  uint8_t* marriage(uint16_t n);
  uint16_t be16(const uint8_t* p, unsigned offset);
  std::string note_text(uint16_t chunk);
  std::string name(uint16_t subject);  // name_words[0..4], joined by blanks
  std::string name_chunk(uint16_t chunk);

  DecoderFixture f;
};

class SourceRun : public ::testing::Test, public SourceRunner {};

}  // namespace decoder_test
