// The individual record and what is coded straight into its Subject: INDI,
// NAME, SEX, OCCU, the personal title, and LVG (taken in pass 1).
#include "decoder/tags/individual.h"

#include "decoder/coders/name_coder.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text.h"
#include "decoder/xref.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace decoder {
namespace {

using tag_access::subject_or_null;

constexpr unsigned kTitleMax = recstore::chunk::kTextMax;
constexpr unsigned kNameWordsForTitles = 5;  // name_words[5] is the occupation

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

// Blanks, control codes, the literal '@' (127) and everything above it end a
// title word.
bool is_title_separator(uint16_t c) { return c <= kBlank || c >= kLiteralAt; }

void code_name_into(Decoder& d, uint16_t subject) {
  coders::code_person_name(d.coder_host, d.store, subject_ptr(d, subject));
}

}  // namespace

void handle_indi(Decoder& d) {
  // An INDI line opens an individual at whatever level it stands.
  d.pending.record = 0;
  d.pending.kind = ContextKind::Individual;
  const bool identified = d.line.xref[0] != '\0';
  uint16_t subject = kNoRecord;
  if (identified) subject = find_xref(d, XrefKind::Indi, XrefKind::None, d.line.xref);
  // Pass 1 made the Subject of every registered identifier; an unregistered
  // one (348 above) gets a Subject of its own, like a record without one.
  if (!identified || subject == kNoRecord) {
    subject = new_subject(d);
    d.sex_missing.set(subject);
  }
  d.pending.record = subject;
  code_name_into(d, subject);
}

void handle_name(Decoder& d) {
  d.pending.kind = ContextKind::None;
  if (!not_level_zero(d)) return;
  LevelEntry parent = parent_entry(d);
  switch (parent.kind) {
    case ContextKind::Individual: {
      if (subject_or_null(d, parent.record) == nullptr) return;
      if (d.named.test(parent.record)) {
        keep_later_name(d, parent.record);
        return;
      }
      d.pending.record = parent.record;
      const coders::PersonName name = coders::read_person_name(d.coder_host);
      coders::store_person_name(d.coder_host, d.store, subject_ptr(d, parent.record), name);
      if (!name.empty()) d.named.set(parent.record);
      // A TITL line below adds a title to this name.
      d.pending.kind = ContextKind::Name;
      return;
    }
    case ContextKind::Submitter:
    case ContextKind::SubmitterItem:
      echo_value(d, "  Name: ");
      return;
    default:
      // Silently nothing; the driver reports the unread value.
      return;
  }
}

void handle_sex(Decoder& d) {
  if (!parent_is(d, ContextKind::Individual)) return;
  // Pass 1 applied the code already (so that FAMS lines before it saw the
  // sex); applying it again changes no bit, as the coder only sets bits.
  uint8_t* subject = subject_or_null(d, parent_entry(d).record);
  if (subject != nullptr) coders::code_sex(d.coder_host, subject);
  d.sex_missing.set(parent_entry(d).record, false);
}

void handle_occu(Decoder& d) {
  if (!parent_is(d, ContextKind::Individual)) return;
  uint8_t* subject = subject_or_null(d, parent_entry(d).record);
  if (subject != nullptr) coders::code_occupation(d.coder_host, d.store, subject);
}

// The living mark is taken in pass 1, before any event of the individual
// claims slot 1; pass 3 has nothing left to do.
void handle_lvg(Decoder&) {}

void personal_title(Decoder& d) {
  LevelEntry parent = parent_entry(d);
  if (parent.kind != ContextKind::Individual && parent.kind != ContextKind::Name) return;

  // The first word of the value is the title; the rest of the line is read
  // and dropped.
  char word[kTitleMax + 1];
  unsigned len = 0;
  bool word_done = false;
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    if (word_done) continue;
    if (is_title_separator(c)) {
      word_done = len > 0;
      continue;
    }
    if (len == kTitleMax) continue;  // a longer word keeps its first 16
    if (d.options.initial_caps && len > 0 && c >= 'A' && c <= 'Z')
      c = static_cast<uint16_t>(c - 'A' + 'a');
    word[len++] = static_cast<char>(c);
  }
  if (len == 0) return;
  word[len] = '\0';

  uint8_t* subject = subject_or_null(d, parent.record);
  if (subject == nullptr) return;
  recstore::NameWords words = recstore::unpack_name_words(subject);
  unsigned free_word = 0;
  while (free_word < kNameWordsForTitles && words.words[free_word] != 0) ++free_word;
  if (free_word == kNameWordsForTitles) {
    report(d, msg::kNoRoomForTitle, d.line.tag);
    return;
  }
  uint16_t number = 0;
  recstore::StoreError err =
      recstore::intern_text(d.store, recstore::RecordKind::NameChunk, word, &number);
  if (err != recstore::StoreError::kOk) fatal_store_error(d, err, msg::Severity::kFile);
  // Only this word changes: the surname form and the occupation stay.
  subject = subject_ptr(d, parent.record);
  recstore::subject_fields::set_name_word(subject, free_word, number);
}

}  // namespace decoder
