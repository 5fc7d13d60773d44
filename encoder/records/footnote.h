// Footnotes: the SOUR records @S<f+1>@ spelled from a Footnote's sixteen
// words, and the index of which footnotes anything refers to.
//
// write_footnote (declared with the other phases in encoder/phases.h)
// writes one footnote; FootnoteRefs answers, for every footnote, whether it
// is written at all.
//
// Implemented in footnote.cpp, footnote_refs.cpp, footnote_sources.cpp and
// footnote_words.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/context.h"

namespace encoder {
namespace records {

// Which Footnotes are referred to by a Subject in use (its source or one of
// its six slots' sources; title records are read the same way, whatever
// those bytes hold there) or by a Marriage in use (its source or one of its
// three slots' sources). Built once, with one read of every Subject and
// Marriage, before the footnote phase: the records do not change after the
// database is loaded. Reading a Subject or Marriage that cannot be reached
// stops the run (the stopping accessors).
class FootnoteRefs {
 public:
  explicit FootnoteRefs(recstore::RecordStore& store);
  // f from 1 to the Footnote count; false for any other f.
  bool referenced(uint16_t f) const { return f < marks_.size() && marks_[f] != 0; }

 private:
  void mark(uint16_t f);
  std::vector<uint8_t> marks_;  // index f; 0 unused
};

// write_footnote in GEDCOM 5.5.1 (/CU): footnote f as a source record whose
// TITL carries a title text, with the title record it names folded in
// (encoder/records/footnote_sources.cpp tells the form).
void write_footnote_source(Encoder& enc, uint16_t f);

// The text of a word value v below 16382 (a number, a Roman numeral, a
// token or "[DEL]"; none for 0), cleaned to at most 16 characters. A token
// number beyond the dictionary stops the run ("Reading past end of
// LEXICON.OVL").
std::string footnote_word_text(const recstore::TokenDictionary& dictionary, uint16_t v);

// The text of NoteChunk n, cleaned to at most 16 characters; "" when it
// cannot be reached.
std::string note_chunk_text(recstore::RecordStore& store, uint16_t n);

}  // namespace records
}  // namespace encoder
