// What the tag-handler runners share: the passes a whole run makes, one line
// handled the way pass 3 handles it, and chunk texts read back as strings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "decoder/context.h"
#include "decoder/tags/tag_table.h"
#include "decoder_fixture_util.h"

namespace decoder_test {

// Passes 1, 2 and 3 over the fixture's open input, with the source counters
// allocated before pass 3 (and left for the caller to free).
void run_passes(DecoderFixture& f);

// One line read and handled as pass 3 does it: the line read, `parent` as
// the entry one level up, the handler, store_level, then the driver's look
// at what is left on the line (010).
void call_as_pass3(DecoderFixture& f, decoder::TagHandler handler, const std::string& line,
                   const decoder::LevelEntry& parent);

// A 16-byte text chunk as characters (bit 7 ends it).
std::string chunk_chars(const uint8_t* text);

// Subject name_words[0..4] through `chunk`, the words joined by blanks.
std::string name_words_text(const uint8_t* subject,
                            const std::function<std::string(uint16_t)>& chunk);

}  // namespace decoder_test
