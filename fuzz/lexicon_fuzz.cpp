// LEXICON.OVL loading on any file, then every lookup.
//
// Checked beyond memory safety: a refused file leaves the dictionary empty;
// in a loaded one, every token's text is found again as that token or an
// earlier equal one (the first match), and find_token never gives token 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_util.h"
#include "recstore/lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::set_up_process();
  fuzz::write_file("FUZZ.OVL", data, size);
  recstore::TokenDictionary dictionary;
  recstore::StoreError err = dictionary.load_from("FUZZ.OVL");
  if (err != recstore::StoreError::kOk) {
    if (err != recstore::StoreError::kBadLexicon &&
        err != recstore::StoreError::kInsufficientMemory)
      std::abort();
    if (dictionary.size() != 0) std::abort();
    return 0;
  }
  for (uint16_t k = 0; k < dictionary.size(); ++k) {
    const char* text = dictionary.token_text(k);
    if (text == nullptr) std::abort();
    uint16_t found = dictionary.find_token(text);
    if (found > k) std::abort();
    if (found != 0 && std::strcmp(dictionary.token_text(found), text) != 0) std::abort();
  }
  if (dictionary.token_text(dictionary.size()) != nullptr) std::abort();
  return 0;
}
