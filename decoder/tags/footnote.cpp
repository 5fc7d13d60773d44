// Filling a Footnote's words: the text of a SOUR value, the TEXT lines below
// it, and the references to title records and submitters; and the running
// length of each footnote's text.
#include "decoder/tags/footnote.h"

#include <cstring>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/records.h"
#include "platform/memory.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"
#include "recstore/store_error.h"

namespace decoder {
namespace {

namespace fn = recstore::footnote;

constexpr unsigned kMaxLength = 72;       // characters of text in one footnote
constexpr unsigned kReferenceLength = 7;  // what a Subject reference counts
// Subjects below this number fit the direct form 20480 + s.
constexpr uint16_t kDirectSubjectLimit = fn::kSubjectEnd - fn::kSubjectBase + 1;

// The words are copied out and back: the record's address dies at the next
// Footnote fetch, and reading a word may intern NoteChunks in between.
void load_words(Decoder& d, uint16_t footnote, uint16_t* words) {
  const uint8_t* record = footnote_ptr(d, footnote);
  for (unsigned k = 0; k < fn::kWords; ++k) words[k] = recstore::footnote_word(record, k);
}

void store_words(Decoder& d, uint16_t footnote, const uint16_t* words) {
  uint8_t* record = footnote_ptr(d, footnote);
  for (unsigned k = 0; k < fn::kWords; ++k) recstore::set_footnote_word(record, k, words[k]);
}

unsigned first_free_word(const uint16_t* words) {
  unsigned i = 0;
  while (i < fn::kWords && words[i] != 0) ++i;
  return i;
}

// The word that carries the comma of the last item before word `end`: the
// item itself, or its escape when it takes two words. The words are walked
// from the first, so that an escaped number is never taken for an item.
int last_item_head(const uint16_t* words, unsigned end) {
  int head = -1;
  for (unsigned k = 0; k < end; ++k) {
    head = static_cast<int>(k);
    const uint16_t v = recstore::word_value(words[k]);
    if ((v == fn::kEscapeNote || v == fn::kEscapeSubject) && k + 1 < end) ++k;
  }
  return head;
}

// Reads words into words[i..15] while the text stays within its length;
// returns the new length. `message` is reported when a word crosses the
// limit (that word and the rest of the value are dropped), or when a word
// that takes two words finds only the last one free.
unsigned fill_words(Decoder& d, JoinedValue* joined, uint16_t* words, unsigned i, unsigned length,
                    msg::Id message) {
  bool truncated = false;
  while (i < fn::kWords && length <= kMaxLength) {
    FootnoteWord w = read_footnote_word(d, joined);
    length += w.length;
    if (length > kMaxLength) break;
    if (!w.escaped) {
      words[i++] = w.word;
    } else if (i + 1 < fn::kWords) {
      words[i++] = w.word;
      words[i++] = w.chunk;
    } else {
      truncated = true;
      break;
    }
  }
  if (length > kMaxLength || truncated) report(d, message);
  return length;
}

}  // namespace

uint8_t& source_counter(Decoder& d, uint16_t footnote) {
  if (footnote >= d.source_counter_count) {
    size_t count = d.source_counter_count * 2;
    if (count <= footnote) count = static_cast<size_t>(footnote) + 1;
    void* grown = platform::guarded_realloc(d.source_counters, count, platform::Region::Far);
    if (grown == nullptr) {
      fatal_store_error(d, recstore::StoreError::kInsufficientMemory, msg::Severity::kMemory);
    }
    d.source_counters = static_cast<uint8_t*>(grown);
    std::memset(d.source_counters + d.source_counter_count, 0, count - d.source_counter_count);
    d.source_counter_count = count;
  }
  return d.source_counters[footnote];
}

void add_footnote_text(Decoder& d, uint16_t footnote, JoinedValue* joined) {
  uint16_t words[fn::kWords];
  load_words(d, footnote, words);
  unsigned length =
      fill_words(d, joined, words, 0, source_counter(d, footnote), msg::kFootnoteTooLong);
  store_words(d, footnote, words);
  // The counter is a byte; a length past the limit marks the footnote full.
  source_counter(d, footnote) = static_cast<uint8_t>(length);
}

void append_footnote_text(Decoder& d, uint16_t footnote, JoinedValue* joined) {
  uint16_t words[fn::kWords];
  load_words(d, footnote, words);
  const unsigned i = first_free_word(words);
  // The text so far ends with a comma; an empty footnote gets none.
  const int head = last_item_head(words, i);
  if (head >= 0) words[head] = recstore::with_comma(words[head], true);
  if (i == fn::kWords) report(d, msg::kFootnoteTooManyTokens);
  unsigned length =
      fill_words(d, joined, words, i, source_counter(d, footnote), msg::kFootnoteAppendTooLong);
  store_words(d, footnote, words);
  source_counter(d, footnote) = static_cast<uint8_t>(length);
}

void add_footnote_reference(Decoder& d, uint16_t footnote, uint16_t subject, msg::Id message) {
  uint8_t& counter = source_counter(d, footnote);
  if (counter + kReferenceLength > kMaxLength) {
    report(d, message);
    return;
  }
  counter = static_cast<uint8_t>(counter + kReferenceLength);

  uint16_t words[fn::kWords];
  load_words(d, footnote, words);
  const unsigned i = first_free_word(words);
  if (i == fn::kWords) return;
  if (subject < kDirectSubjectLimit) {
    words[i] = static_cast<uint16_t>(fn::kSubjectBase + subject);
  } else if (i + 1 < fn::kWords) {
    words[i] = fn::kEscapeSubject;
    words[i + 1] = subject;
  } else {
    return;  // the escape needs two words; only the last is free
  }
  store_words(d, footnote, words);
}

}  // namespace decoder
