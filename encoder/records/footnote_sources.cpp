// A footnote as a GEDCOM 5.5.1 source record (/CU). 5.5.1 knows no level-0
// title records and no pointer in TITL: a source carries its title as text.
//
// A footnote that names no title record is titled by its own words:
//   0 @S2@ SOUR / 1 TITL Family Bible, p. 4
// One that names a title record gives its words as the source's TEXT, then
// the title record: RIN (its number, which gedimp reads as "the source is
// this title record"), TITL (its title) and, the first time the title record
// is written, its details (CHAN, AUTH, REPO with CALN, REFN, PUBL, ABBR and
// its text file as NOTE):
//   0 @S2@ SOUR / 1 TEXT Parish register, p. 12 / 1 RIN 30 / 1 TITL Records
// Left out, since 5.5.1 has no place for them: a second title record of one
// footnote, a footnote's references to individuals, a title's series and
// its repository's name (REPO keeps only the call number).
#include <cstring>
#include <string>

#include "encoder/access.h"
#include "encoder/records/attributes.h"
#include "encoder/records/conc_pieces.h"
#include "encoder/records/event_text.h"
#include "encoder/records/footnote.h"
#include "encoder/records/subjects.h"
#include "encoder/records/textfile.h"
#include "recstore/dbfile.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

namespace fn = recstore::footnote;
namespace sf = recstore::subject_fields;
using Kind = recstore::FootnoteItemKind;

// A text of any length as its line and CONC lines.
void write_text_value(Encoder& enc, unsigned level, const char* tag, const std::string& text) {
  ConcLine line(enc, level + 1);
  line.start(level, tag);
  line.append(text.data(), text.size());
  line.finish();
}

void write_place(Encoder& enc, const char* tag, uint16_t place) {
  if (place != 0) enc.write_line(1, nullptr, tag, cached_place_text(enc, place).c_str());
}

// The details of title record t, written once per run.
void write_title_details(Encoder& enc, uint16_t t, const uint8_t* subject) {
  write_change(enc, 1, sf::changed(subject));
  const uint16_t author = valid_parent(enc.store, sf::author(subject));
  if (author != 0) {
    uint8_t person[recstore::subject::kSize];
    std::memcpy(person, subject_ptr(enc.store, author), sizeof person);
    const std::string name = name_text(enc, person, false);
    if (!name.empty()) enc.write_line(1, nullptr, "AUTH", name.c_str());
  }
  if (sf::call_number(subject) != 0) {
    enc.write_line(1, nullptr, "REPO", nullptr);
    enc.write_line(2, nullptr, "CALN", word5_text(enc, subject).c_str());
  }
  const std::string refn = refn_text(subject);
  if (!refn.empty()) enc.write_line(1, nullptr, "REFN", refn.c_str());
  write_place(enc, "PUBL", sf::publication(subject));
  const std::string stored = sf::abbreviation(subject);
  if (!stored.empty()) {
    char abbreviation[sf::kAbbreviationSize + 1] = {};
    std::memcpy(abbreviation, stored.data(), stored.size());
    recstore::clean_text(abbreviation, recstore::kCleanCp437, sf::kAbbreviationSize);
    enc.write_line(1, nullptr, "ABBR", abbreviation);
  }
  write_text_file(enc, 1, t, "NOTE", recstore::kSourceExtension);
}

void write_title(Encoder& enc, uint16_t t) {
  uint8_t subject[recstore::subject::kSize];
  std::memcpy(subject, subject_ptr(enc.store, t), sizeof subject);
  write_record_number(enc, 1, sf::number(subject));
  const std::string title = name_text(enc, subject, false);
  if (!title.empty()) write_text_value(enc, 1, "TITL", title);
  if (enc.titles_written.size() <= t) enc.titles_written.resize(t + 1u, false);
  if (enc.titles_written[t]) return;
  enc.titles_written[t] = true;
  write_title_details(enc, t, subject);
}

}  // namespace

void write_footnote_source(Encoder& enc, uint16_t f) {
  uint16_t words[fn::kWords];
  const uint8_t* record = footnote_ptr(enc.store, f);
  for (unsigned k = 0; k < fn::kWords; ++k) words[k] = recstore::footnote_word(record, k);

  // The words as one text, read as the old dialect's lines read them: a 0
  // word breaks a line, and a 0 word where a line would begin ends them.
  std::string text;
  uint16_t title = 0;
  recstore::FootnoteEscape state;
  unsigned i = 0;
  while (i < fn::kWords && words[i] != 0) {
    while (i < fn::kWords) {
      const uint16_t w = words[i++];
      if (w == 0) break;
      const recstore::FootnoteItem item = recstore::read_footnote_item(w, &state);
      if (item.kind == Kind::kSubject) {
        if (title == 0 && is_title_record(subject_ptr(enc.store, item.number))) {
          title = item.number;
        }
        continue;
      }
      if (item.kind != Kind::kText && item.kind != Kind::kNote) continue;
      text += item.kind == Kind::kText ? footnote_word_text(enc.dictionary, item.number)
                                       : note_chunk_text(enc.store, item.number);
      if (item.comma) text += ',';
      text += ' ';
    }
  }
  if (!text.empty()) text.pop_back();  // no blank at the end of a value
  escape_at(text);

  enc.write_line(0, xref_id('S', static_cast<unsigned>(f) + 1).c_str(), "SOUR", nullptr);
  if (title == 0) {
    if (!text.empty()) write_text_value(enc, 1, "TITL", text);
    return;
  }
  if (!text.empty()) write_text_value(enc, 1, "TEXT", text);
  write_title(enc, title);
}

}  // namespace records
}  // namespace encoder
