// write_footnote: a Footnote's sixteen words as one SOUR line and TEXT lines.
//
// Words fill a line until it holds 73 characters or more (so no line holds
// more than 72 before its last word); a 0 word breaks the line, two in a row
// (or a 0 word last) end the footnote. A reference to a Subject ends its line
// and is written on a TITL (title record) or SUBM (individual) line of its
// own, after which the words go on in a TEXT line.
#include "encoder/records/footnote.h"

#include "encoder/access.h"
#include "encoder/phases.h"
#include "recstore/dbfile.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"

namespace encoder {
namespace {

namespace fn = recstore::footnote;
using Kind = recstore::FootnoteItemKind;

// A line takes another word only while it holds fewer characters than this.
constexpr size_t kLineFull = 73;

}  // namespace

void write_footnote(Encoder& enc, uint16_t f) {
  if (enc.options.gedcom551()) {
    records::write_footnote_source(enc, f);
    return;
  }
  // The words are copied at once: the address dies at the next Footnote fetch.
  uint16_t words[fn::kWords];
  const uint8_t* record = footnote_ptr(enc.store, f);
  for (unsigned k = 0; k < fn::kWords; ++k) words[k] = recstore::footnote_word(record, k);

  const std::string id = xref_id('S', static_cast<unsigned>(f) + 1);
  // The item after an escape is a full 16-bit record number, and the comma
  // that belongs to it is the escape word's: the database format puts it
  // there, and so Subject and NoteChunk numbers of 32768 and above keep their
  // top bit instead of naming another record.
  recstore::FootnoteEscape state;
  bool first_line = true;
  unsigned i = 0;
  while (i < fn::kWords && words[i] != 0) {
    std::string line;
    bool has_reference = false;
    uint16_t reference = 0;
    while (i < fn::kWords && line.size() < kLineFull) {
      const uint16_t w = words[i++];
      if (w == 0) break;
      const recstore::FootnoteItem item = recstore::read_footnote_item(w, &state);
      if (item.kind == Kind::kSubject) {
        has_reference = true;
        reference = item.number;
        break;
      }
      if (item.kind != Kind::kText && item.kind != Kind::kNote) continue;
      line += item.kind == Kind::kText ? records::footnote_word_text(enc.dictionary, item.number)
                                       : records::note_chunk_text(enc.store, item.number);
      if (item.comma) line += ',';
      line += ' ';
    }
    escape_at(line);
    if (first_line) {
      enc.write_line(0, id.c_str(), "SOUR", line.c_str());
      first_line = false;
    } else {
      enc.write_line(1, nullptr, "TEXT", line.c_str());
    }
    if (has_reference) {
      const bool title = is_title_record(subject_ptr(enc.store, reference));
      enc.write_line(1, nullptr, title ? "TITL" : "SUBM", xref_id('R', reference).c_str());
    }
  }
}

}  // namespace encoder
