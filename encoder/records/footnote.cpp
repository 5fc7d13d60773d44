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
#include "recstore/coding.h"
#include "recstore/format.h"

namespace encoder {
namespace {

namespace fn = recstore::footnote;

// A line takes another word only while it holds fewer characters than this.
constexpr size_t kLineFull = 73;

// What a word adds to the line.
enum class WordKind { Nothing, Text, Note, Reference };

struct Word {
  WordKind kind = WordKind::Nothing;
  uint16_t number = 0;  // the word value (Text), NoteChunk or Subject number
  bool comma = false;
};

// The escape, if any, that the previous word was; cleared at a footnote's
// first word and after the item the escape announces.
struct EscapeState {
  uint16_t escape = 0;  // 0, fn::kEscapeNote or fn::kEscapeSubject
  bool comma = false;   // the comma bit of the escape word
};

// The item after an escape is a full 16-bit record number, and the comma
// that belongs to it is the escape word's: the database format puts it
// there, and so Subject and NoteChunk numbers of 32768 and above keep their
// top bit instead of naming another record.
Word classify(uint16_t w, EscapeState* state) {
  Word word;
  if (state->escape != 0) {
    word.kind = state->escape == fn::kEscapeNote ? WordKind::Note : WordKind::Reference;
    word.number = w;
    word.comma = state->comma;
    *state = EscapeState{};
    return word;
  }
  const uint16_t v = w & fn::kValueMask;
  word.comma = (w & fn::kCommaBit) != 0;
  if (v == fn::kEscapeNote || v == fn::kEscapeSubject) {
    *state = EscapeState{v, word.comma};
  } else if (v < fn::kEscapeNote) {
    word.kind = WordKind::Text;
    word.number = v;
  } else if (v <= fn::kNoteEnd) {
    word.kind = WordKind::Note;
    word.number = static_cast<uint16_t>(v - fn::kNoteBase);
  } else if (v <= fn::kSubjectEnd) {
    word.kind = WordKind::Reference;
    word.number = static_cast<uint16_t>(v - fn::kSubjectBase);
  }
  return word;
}

}  // namespace

void write_footnote(Encoder& enc, uint16_t f) {
  // The words are copied at once: the address dies at the next Footnote fetch.
  uint16_t words[fn::kWords];
  const uint8_t* record = footnote_ptr(enc.store, f);
  for (unsigned k = 0; k < fn::kWords; ++k) words[k] = recstore::get_le16(record + 2 * k);

  const std::string id = xref_id('S', static_cast<unsigned>(f) + 1);
  EscapeState state;
  bool first_line = true;
  unsigned i = 0;
  while (i < fn::kWords && words[i] != 0) {
    std::string line;
    bool has_reference = false;
    uint16_t reference = 0;
    while (i < fn::kWords && line.size() < kLineFull) {
      const uint16_t w = words[i++];
      if (w == 0) break;
      const Word word = classify(w, &state);
      if (word.kind == WordKind::Reference) {
        has_reference = true;
        reference = word.number;
        break;
      }
      if (word.kind == WordKind::Nothing) continue;
      line += word.kind == WordKind::Text ? records::footnote_word_text(enc.dictionary, word.number)
                                          : records::note_chunk_text(enc.store, word.number);
      if (word.comma) line += ',';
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
