/*
 * Runs the decoder over a small GEDCOM text in a scratch store and reads the finished records back
 * for the tests to compare. The constructor sets up the store and dictionary, and run or call then
 * fills records that the readers fetch by number. write_texts needs the records run made, and
 * text_file needs the numbers write_texts gives them. Subject and marriage fields are read
 * big-endian through be16, but footnote words and a subject's number are little-endian.
 */
#include "source_run_util.h"

#include "decoder/numbering.h"
#include "decoder/passes.h"
#include "decoder/records.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/lexicon.h"
#include "recstore/textfile_names.h"
#include "recstore/texts.h"
#include "tag_step_util.h"
#include "tests/support/scratch.h"

namespace decoder_test {
namespace {

std::string chunk_string(decoder::Decoder& d, recstore::RecordKind kind, uint16_t n) {
  // A chunk the store cannot fetch reads as "", so a comparison fails instead of dereferencing
  // null.
  const uint8_t* text = d.store.fetch_text16(kind, n);
  return text == nullptr ? std::string() : chunk_chars(text);
}

}  // namespace

const std::vector<std::string>& SourceRunner::lexicon_words() {
  static const std::vector<std::string> kWords = {"FILLER", "register", "Parish", "AND", "of"};
  return kWords;
}

SourceRunner::SourceRunner() {
  f.set_up_store();
  std::vector<uint8_t> lexicon = recstore::build_lexicon(lexicon_words());
  f.write("LEXICON.OVL", std::string(lexicon.begin(), lexicon.end()));
  // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor.
  EXPECT_EQ(d().dictionary.load_from(f.dir() + "/LEXICON.OVL"), recstore::StoreError::kOk);
  d().output_name = f.dir() + "/T.EDB";
}

// Members are destroyed after this body, so the fixture behind d() still exists here.
SourceRunner::~SourceRunner() { decoder::free_source_counters(d()); }

void SourceRunner::run(const std::string& ged) {
  f.open(ged);
  run_passes(f);
}

void SourceRunner::write_texts() {
  decoder::number_records(d());
  d().pass = 4;
  decoder::text_file_pass(d());
}

std::string SourceRunner::text_file(uint16_t n, const char* extension) {
  const uint16_t number = recstore::get_le16(subject(n) + recstore::subject::kNumber);
  const std::string path = recstore::text_file_name(d().output_name, number, extension);
  // file() puts the directory in front again, so only the part after the last slash is passed.
  return file(path.substr(path.rfind('/') + 1));
}

void SourceRunner::call(decoder::TagHandler handler, const std::string& line,
                        const decoder::LevelEntry& parent) {
  call_as_pass3(f, handler, line, parent);
}

std::string SourceRunner::file(const std::string& name) {
  return test_support::read_file(f.dir() + "/" + name);
}

std::vector<uint16_t> SourceRunner::footnote(uint16_t n) {
  const uint8_t* record = decoder::footnote_ptr(d(), n);
  std::vector<uint16_t> w;
  // Word k lies at byte 2 * k, so the 16 words cover bytes 0 to 31.
  for (unsigned k = 0; k < 16; ++k) w.push_back(recstore::get_le16(record + 2 * k));
  return w;
}

uint16_t SourceRunner::count(int kind) {
  return d().store.count(static_cast<recstore::RecordKind>(kind));
}

uint8_t* SourceRunner::subject(uint16_t n) { return decoder::subject_ptr(d(), n); }
uint8_t* SourceRunner::marriage(uint16_t n) { return decoder::marriage_ptr(d(), n); }

uint16_t SourceRunner::be16(const uint8_t* p, unsigned offset) {
  return recstore::get_be16(p + offset);
}

std::string SourceRunner::note_text(uint16_t chunk) {
  return chunk_string(d(), recstore::RecordKind::NoteChunk, chunk);
}

std::string SourceRunner::name_chunk(uint16_t chunk) {
  return chunk_string(d(), recstore::RecordKind::NameChunk, chunk);
}

std::string SourceRunner::name(uint16_t n) {
  return name_words_text(subject(n), [this](uint16_t chunk) { return name_chunk(chunk); });
}

}  // namespace decoder_test
