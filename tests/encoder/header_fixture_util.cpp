/*
 * Gives each test its own encoder, whose input and output names lie in a scratch directory, and
 * puts the process environment back when the test ends. The add functions place records straight
 * into the store and return their numbers; a test passes a number to the subject or marriage
 * accessor when it needs the raw bytes. Setup failures throw where a value must be returned, while
 * a bad dictionary is reported as a test assertion. Output is read back from disk by name, so a
 * test that reopens the writer under another name must read that file itself.
 */
#include "header_fixture_util.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "encoder/driver.h"
#include "encoder/stop.h"
#include "platform/console.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/lexicon.h"
#include "recstore/texts.h"
#include "tests/support/run_stops.h"

namespace header_test {
namespace {

// Throws instead of asserting because the ASSERT macros work only in functions that return void.
uint8_t* new_record(recstore::RecordStore& store, recstore::RecordKind kind, uint16_t* n) {
  if (store.add_record(kind, n) != recstore::StoreError::kOk)
    throw std::runtime_error("add_record");
  uint8_t* record = store.record_ptr(kind, *n);
  if (record == nullptr) throw std::runtime_error("record_ptr");
  return record;
}

}  // namespace

RecordsTest::RecordsTest() : enc_(std::make_unique<encoder::Encoder>()) {
  if (const char* old = std::getenv("SOURCE_DATE_EPOCH")) {
    had_epoch_ = true;
    // Copied into a string before setenv, which may overwrite or free the text getenv points to.
    old_epoch_ = old;
  }
  setenv("SOURCE_DATE_EPOCH", kFixedEpoch, 1);
  platform::set_interrupt_requested(false);
  enc_->store.set_format_version(2);
  recstore::init_header(enc_->store);
  enc_->input_name = dir_.at("FAMILY.EDB");
  enc_->output_name = dir_.at("FAMILY.GED");
  if (!enc_->writer.open(enc_->output_name)) throw std::runtime_error("cannot open output");
}

RecordsTest::~RecordsTest() {
  enc_->writer.close();
  enc_->store.release_store();
  if (had_epoch_) {
    setenv("SOURCE_DATE_EPOCH", old_epoch_.c_str(), 1);
  } else {
    unsetenv("SOURCE_DATE_EPOCH");
  }
}

std::string RecordsTest::output() const { return encoder_test::read_file(enc_->output_name); }

void RecordsTest::write(const std::string& name, const std::string& bytes) const {
  encoder_test::write_file(dir_.at(name), bytes);
}

uint16_t RecordsTest::add_subject(uint16_t number) {
  uint16_t n = 0;
  uint8_t* s = new_record(enc_->store, recstore::RecordKind::Subject, &n);
  recstore::init_subject(s);
  recstore::put_le16(s + recstore::subject::kNumber, number);
  return n;
}

uint16_t RecordsTest::add_title(uint16_t number) {
  const uint16_t n = add_subject(number);
  uint8_t* s = subject(n);
  // Clearing the first two bytes after the defaults are set is all that separates a title from an
  // ordinary subject.
  s[0] = 0;
  s[1] = 0;
  return n;
}

uint16_t RecordsTest::add_marriage(uint16_t number) {
  uint16_t n = 0;
  uint8_t* m = new_record(enc_->store, recstore::RecordKind::Marriage, &n);
  recstore::init_marriage(m);
  recstore::put_le16(m + recstore::marriage::kNumber, number);
  return n;
}

uint16_t RecordsTest::add_footnote(std::vector<uint16_t> words) {
  uint16_t n = 0;
  uint8_t* f = new_record(enc_->store, recstore::RecordKind::Footnote, &n);
  // Pads a short list with zero words and cuts a long one, so the whole record is filled: {5, 0,
  // 6} is stored as 5, 0, 6 and then zeros.
  words.resize(recstore::footnote::kWords);
  for (unsigned i = 0; i < recstore::footnote::kWords; ++i) recstore::put_le16(f + 2 * i, words[i]);
  return n;
}

uint16_t RecordsTest::add_note(const char* text) {
  uint16_t n = 0;
  if (recstore::intern_text(enc_->store, recstore::RecordKind::NoteChunk, text, &n) !=
      recstore::StoreError::kOk) {
    throw std::runtime_error("intern_text");
  }
  return n;
}

uint8_t* RecordsTest::subject(uint16_t n) {
  return enc_->store.record_ptr(recstore::RecordKind::Subject, n);
}

uint8_t* RecordsTest::marriage(uint16_t n) {
  return enc_->store.record_ptr(recstore::RecordKind::Marriage, n);
}

void RecordsTest::load_words(const std::vector<std::string>& words) {
  const std::vector<uint8_t> bytes = recstore::build_lexicon(words);
  // A failed assertion leaves only this function; the calling test or constructor carries on.
  ASSERT_FALSE(bytes.empty());
  write("LEXICON.OVL", std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(enc_->dictionary.load_from(at("LEXICON.OVL")), recstore::StoreError::kOk);
}

std::string RecordsTest::fatal_text(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  const std::optional<recstore::RunStop> stop = encoder::run_until_stop(enc_->writer, body);
  std::fflush(stdout);
  const std::string printed = testing::internal::GetCapturedStdout();
  // A body that returns normally fails this check too, but the captured text is still returned for
  // the caller to compare.
  EXPECT_EQ(test_support::stop_summary(stop), "fatal " + std::to_string(encoder::kExitFatal));
  return printed;
}

}  // namespace header_test
