// The texts built from a Subject's fields: name or title, word 5, REFN.
#include <algorithm>
#include <cstring>

#include "encoder/records/subjects.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

// Five words of 16 characters and their blanks (recstore::full_name).
constexpr size_t kJoinedMax = 5 * 17;

}  // namespace

std::string name_text(Encoder& enc, const uint8_t* subject, bool with_slashes) {
  const recstore::NameWords words = recstore::unpack_name_words(subject);
  std::string out;
  if (words.words[0] == 0) return out;
  // The joined words and a '/' before and after them.
  out.reserve(kJoinedMax + 2);
  char joined[kJoinedMax + 1] = {};
  recstore::full_name(enc.store, joined, words, recstore::kNameAll, recstore::kCleanCp437);

  // Bit i of the mask says whether the i-th word is a surname word; each
  // blank moves to the next word, and a change between given names and
  // surname words puts '/' in the blank's place.
  // GEDCOM 5.5.1 keeps the blank beside the slash (John /Smith/ Jr), as
  // every one of its examples writes a name.
  const bool keep_blank = enc.options.gedcom551();
  unsigned mask = with_slashes ? recstore::surname_mask(words.form) : 0;
  unsigned state = mask & 1;
  if (state) out += '/';
  for (const char* p = joined; *p != '\0'; ++p) {
    if (*p == ' ') {
      mask >>= 1;
      const unsigned bit = mask & 1;
      if (bit == state) {
        out += ' ';
      } else if (keep_blank) {
        out += bit ? " /" : "/ ";
      } else {
        out += '/';
      }
      state = bit;
    } else {
      out += *p;
    }
  }
  if (state) out += '/';
  return escape_at(out);
}

std::string word5_text(Encoder& enc, const uint8_t* subject) {
  const recstore::NameWords words = recstore::unpack_name_words(subject);
  char text[recstore::chunk::kTextMax + 1] = {};
  // A chunk that cannot be read gives an empty word.
  const uint8_t* chunk = enc.store.fetch_text16(recstore::RecordKind::NameChunk, words.words[5]);
  if (chunk != nullptr) std::memcpy(text, chunk, recstore::chunk::kTextMax);
  recstore::clean_text(text, recstore::kCleanCp437, recstore::chunk::kTextMax);
  // The decoder keeps blanks of an occupation as '_'.
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return escape_at(out);
}

std::string refn_text(const uint8_t* subject) {
  std::string out = recstore::subject_fields::refn_text(subject);
  return escape_at(out);
}

}  // namespace records
}  // namespace encoder
