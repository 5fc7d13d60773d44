// edbtool lexicon: a word list, one token per line in token order, becomes
// LEXICON.OVL. Every line is a token, an empty one included, so that token
// numbers stay line numbers minus one.
#include <string>
#include <vector>

#include "recstore/lexicon.h"
#include "tools/edbtool.h"
#include "tools/io.h"

namespace edbtool {

int run_lexicon(const Args& args) {
  if (args.size() != 2) return usage_error("lexicon takes a word list and an output file");
  std::vector<uint8_t> text;
  if (!read_whole_file(args[0], &text)) return fail("cannot read " + args[0]);
  std::vector<std::string> words;
  std::string word;
  for (uint8_t c : text) {
    if (c == '\n') {
      if (!word.empty() && word.back() == '\r') word.pop_back();
      words.push_back(word);
      word.clear();
    } else if (c == 0) {
      return fail(args[0] + ": line " + std::to_string(words.size() + 1) + " holds a NUL byte");
    } else {
      word.push_back(static_cast<char>(c));
    }
  }
  if (!word.empty()) {  // a last line without its line end
    if (word.back() == '\r') word.pop_back();
    words.push_back(word);
  }
  std::vector<uint8_t> lexicon = recstore::build_lexicon(words);
  if (lexicon.empty()) return fail(args[0] + ": too many or too long words for LEXICON.OVL");
  if (!write_whole_file(args[1], lexicon)) return fail("cannot write " + args[1]);
  return kExitOk;
}

}  // namespace edbtool
