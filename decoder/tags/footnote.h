// Footnote words: how the text of a source citation becomes the sixteen words
// of a Footnote record, and the running length of each footnote's text.
//
// A word is a number (1-9999), a Roman numeral (10000 + v upper case,
// 12000 + v lower case), a token of the dictionary (14001 + position), an
// interned NoteChunk text (16383 + chunk) or a reference to a Subject
// (20480 + number); bit 15 marks a comma after it. Items whose number does
// not fit the direct form take two words, an escape and the full number:
// Subjects from 4096 on (16383, number) and NoteChunks from 4097 on
// (16382, number). The comma of an escaped item sits on the escape word.
//
// A footnote holds at most 16 words and 72 characters of text: each word
// counts its characters + 1 (+ 1 for a comma), a Subject reference 7.
//
// Implemented in footnote.cpp and footnote_word.cpp.
#pragma once

#include <cstdint>

#include "decoder/context.h"
#include "decoder/message_table.h"

namespace decoder {

class JoinedValue;

// One word read from the current value.
struct FootnoteWord {
  uint16_t length = 0;  // 0-17: characters + 1, + 1 with a comma; 0 for nothing
  uint16_t word = 0;    // the footnote word, comma bit included
  // Set when the word is the escape 16382 (the chunk number did not fit
  // the direct form); `chunk` is then the word that follows it.
  bool escaped = false;
  uint16_t chunk = 0;
};

// Reads the next word of the current value: one blank before it is skipped;
// it ends at a blank, a comma, the line's end or after 16 characters (a
// longer run goes on as the next word). At the end of the value every call
// gives an empty word. A record store failure while interning the text is a
// fatal stop (severity 4). With `joined`, the word comes from that value (a
// text continued on CONC lines) instead of the current line.
FootnoteWord read_footnote_word(Decoder& d, JoinedValue* joined = nullptr);

// The value of a word as a Roman numeral (IIII counts, IC and VV do not),
// 0 when it is none. Upper case gives 10000 + v, lower case 12000 + v.
uint16_t roman_word(const char* text, unsigned length);

// Reads the rest of the value into the footnote's words, from its first
// word on; 358 (msg::kFootnoteTooLong) past 72 characters. With `joined`,
// the text is that value instead.
void add_footnote_text(Decoder& d, uint16_t footnote, JoinedValue* joined = nullptr);

// Adds the rest of the value after the footnote's last word, with a comma
// mark on the last item before it; 360 (msg::kFootnoteTooManyTokens) when
// all 16 words are in use, 361 (msg::kFootnoteAppendTooLong) past 72
// characters. With `joined`, the text is that value instead.
void append_footnote_text(Decoder& d, uint16_t footnote, JoinedValue* joined = nullptr);

// Adds a reference to Subject `subject` as the footnote's next word(s);
// `message` is reported when the footnote's length has no 7 left for it.
void add_footnote_reference(Decoder& d, uint16_t footnote, uint16_t subject, msg::Id message);

// The footnote's running length in the SourceCounters. The counters are
// made when pass 3 begins, one for every footnote-making SOUR line that
// pass 1 counted; a footnote beyond them (made by a SOURCE line, which pass
// 1 does not count) gets its counter here. No memory for it is a fatal stop.
uint8_t& source_counter(Decoder& d, uint16_t footnote);

}  // namespace decoder
