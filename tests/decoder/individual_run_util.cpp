/*
 * Drives a fixture's decoder over whole texts or single handler lines, then turns the stored
 * record bytes into plain values for tests to compare. A run looks tags up in kTestRows before the
 * real table, so _P lines reach a probe whose notes go to one list shared by all runners and
 * emptied by each run or call. Pointers from subject() and marriage() should be used at once,
 * since a later fetch may unmap their page.
 */
#include "individual_run_util.h"

#include <cstring>

#include "decoder/passes.h"
#include "decoder/records.h"
#include "decoder/tags/individual.h"
#include "decoder/tags/tag_table.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/texts.h"
#include "tag_step_util.h"

namespace decoder_test {
namespace {

void probe(decoder::Decoder& d) {
  decoder::LevelEntry parent = decoder::parent_entry(d);
  TagRunner::probes().push_back(std::to_string(static_cast<unsigned>(parent.kind)) + "/" +
                                std::to_string(parent.record));
}

const decoder::TagRow kTestRows[] = {{probe, "_P", 0}, {decoder::personal_title, "_T", 0}};

const decoder::TagRow* find_with_probe(const char* tag) {
  for (const decoder::TagRow& row : kTestRows) {
    if (std::strcmp(tag, row.tag) == 0) return &row;
  }
  return decoder::find_tag(tag);
}

}  // namespace

TagRunner::TagRunner() { f.set_up_store(); }

// Static because probe() is a plain handler that gets only the Decoder, not the runner.
std::vector<std::string>& TagRunner::probes() {
  static std::vector<std::string> seen;
  return seen;
}

void TagRunner::run(const std::string& lines) {
  probes().clear();
  f.open("0 HEAD\n" + lines + "0 TRLR\n");
  d().find_tag = find_with_probe;
  run_passes(f);
  decoder::free_source_counters(d());
}

void TagRunner::call(decoder::TagHandler handler, const std::string& line,
                     const decoder::LevelEntry& parent) {
  probes().clear();
  call_as_pass3(f, handler, line, parent);
}

uint8_t* TagRunner::subject(uint16_t n) { return decoder::subject_ptr(d(), n); }
uint8_t* TagRunner::marriage(uint16_t n) { return decoder::marriage_ptr(d(), n); }
uint16_t TagRunner::subjects() { return d().store.count(recstore::RecordKind::Subject); }
uint16_t TagRunner::marriages() { return d().store.count(recstore::RecordKind::Marriage); }

// Gives a copy; an index without an entry yields a default FamilyEntry instead of a null
// dereference.
decoder::FamilyEntry TagRunner::family(uint16_t index) {
  decoder::FamilyEntry* entry = decoder::family_entry(d(), index);
  return entry == nullptr ? decoder::FamilyEntry() : *entry;
}

uint16_t TagRunner::be16(const uint8_t* p, unsigned offset) {
  return recstore::get_be16(p + offset);
}
uint16_t TagRunner::le16(const uint8_t* p, unsigned offset) {
  return recstore::get_le16(p + offset);
}

// Chunk 0 means no word; "?" keeps a failed fetch distinct from an empty text.
std::string TagRunner::chunk_text(uint16_t number) {
  if (number == 0) return "";
  const uint8_t* text = d().store.fetch_text16(recstore::RecordKind::NameChunk, number);
  if (text == nullptr) return "?";
  return chunk_chars(text);
}

std::string TagRunner::name(uint16_t n) {
  return name_words_text(subject(n), [this](uint16_t chunk) { return chunk_text(chunk); });
}

std::string TagRunner::occupation(uint16_t n) {
  return chunk_text(recstore::unpack_name_words(subject(n)).words[5]);
}

bool TagRunner::female(uint16_t n) {
  return (subject(n)[recstore::subject::kFlags] & recstore::subject::kFemaleBit) != 0;
}

unsigned TagRunner::status(uint16_t n, unsigned offset) { return subject(n)[offset] >> 6; }

// Each six-bit code plus 0x20 is a character: 0x23 becomes 0x43, 'C', and 0 a blank.
std::string TagRunner::refn(uint16_t n) {
  std::string s;
  for (unsigned i = 0; i < recstore::subject::kRefnSize; ++i) {
    s += static_cast<char>((subject(n)[recstore::subject::kRefn + i] & 0x3F) + 0x20);
  }
  return s;
}

}  // namespace decoder_test
