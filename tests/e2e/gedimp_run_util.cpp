/*
 * Runs gedimp as a child process for the tests, with its dictionary and its whole input prepared
 * beforehand.
 */
#include "gedimp_run_util.h"

#include <cstdint>

#include "recstore/lexicon.h"

namespace gedimp_test {

// Tests call this before a run that looks here; without the file gedimp stops with exit code 4.
void ScratchDir::write_lexicon() const {
  std::vector<uint8_t> bytes = recstore::build_lexicon({"NULL", "AND", "THE", "OF"});
  write("LEXICON.OVL", std::string(bytes.begin(), bytes.end()));
}

// An empty lexicon_dir leaves ORVALE3 out of the settings handed to Program, rather than setting
// it to nothing.
Gedimp::Gedimp(const std::string& cwd, const std::string& lexicon_dir,
               const std::vector<std::string>& args)
    : test_support::Program(ORV_GEDIMP, args, cwd,
                            lexicon_dir.empty()
                                ? std::vector<std::string>{}
                                : std::vector<std::string>{"ORVALE3=" + lexicon_dir}) {}

Outcome run_gedimp(const std::string& cwd, const std::string& lexicon_dir,
                   const std::vector<std::string>& args, const std::string& keys) {
  Gedimp child(cwd, lexicon_dir, args);
  child.send(keys);
  return child.finish();
}

}  // namespace gedimp_test
