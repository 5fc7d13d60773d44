/*
 * Builds small databases in memory, writes them to disk and runs the gedexp program on them. A
 * test fills a Database record by record, writes it and a lexicon into a scratch directory, and
 * then either calls run_gedexp for a whole run or drives a Child step by step. Both must exist
 * before the program starts.
 */
#include "gedexp_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/files.h"
#include "recstore/dbfile.h"
#include "recstore/lexicon.h"
#include "tests/support/records.h"

namespace gedexp_test {

Database::Database() { test_support::set_up_v2_store(store_); }

uint16_t Database::subject(uint16_t number, uint16_t father, uint16_t mother) {
  return test_support::add_subject(store_, number, father, mother);
}

uint16_t Database::marriage(uint16_t number, uint16_t husband, uint16_t wife) {
  return test_support::add_marriage(store_, number, husband, wife);
}

uint16_t Database::footnote(std::vector<uint16_t> words) {
  return test_support::add_footnote(store_, words);
}

// Throws instead of returning a status, so a test cannot go on with a missing or partly written
// database.
void Database::write(const std::string& host_path) {
  platform::File file;
  if (!file.open_host(host_path, platform::OpenMode::Write)) {
    throw std::runtime_error("cannot create " + host_path);
  }
  if (recstore::write_database(store_, file) != recstore::StoreError::kOk) {
    throw std::runtime_error("write_database");
  }
}

void write_lexicon(const std::string& dir) {
  std::vector<uint8_t> bytes = recstore::build_lexicon({"the", "parish", "register", "of"});
  // Built from the iterator range because the bytes are binary: a zero byte must not end the
  // string.
  write_file(dir + "/LEXICON.OVL", std::string(bytes.begin(), bytes.end()));
}

namespace {

std::vector<std::string> child_env(const std::string& lexicon_dir,
                                   const std::vector<std::string>& extra_env) {
  std::vector<std::string> env = {"ORVALE3=" + lexicon_dir,
                                  "SOURCE_DATE_EPOCH=825379200"};  // 27 FEB 1996
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  return env;
}

}  // namespace

Child::Child(const std::string& cwd, const std::string& lexicon_dir,
             const std::vector<std::string>& args, const std::vector<std::string>& extra_env)
    : test_support::Program(ORV_GEDEXP, args, cwd, child_env(lexicon_dir, extra_env)) {}

RunResult run_gedexp(const std::string& cwd, const std::string& lexicon_dir,
                     const std::vector<std::string>& args, const std::string& keys,
                     const std::vector<std::string>& extra_env) {
  Child child(cwd, lexicon_dir, args, extra_env);
  // The keys are sent before any prompt appears and wait in the pipe until a pause reads them.
  // Tests that must act at a certain prompt use Child and wait_for instead.
  child.send(keys);
  return child.finish();
}

}  // namespace gedexp_test
