#include "source_run_util.h"

#include <fstream>
#include <sstream>

#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/lexicon.h"
#include "recstore/texts.h"

namespace decoder_test {
namespace {

std::string chunk_string(decoder::Decoder& d, recstore::RecordKind kind, uint16_t n) {
  const uint8_t* text = d.store.fetch_text16(kind, n);
  std::string s;
  for (unsigned i = 0; text != nullptr && i < 16; ++i) {
    s.push_back(static_cast<char>(text[i] & 0x7F));
    if (text[i] & 0x80) break;
  }
  return s;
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
  EXPECT_EQ(d().dictionary.load_from(f.dir() + "/LEXICON.OVL"), recstore::kOk);
  d().output_name = f.dir() + "/T.EDB";
}

SourceRunner::~SourceRunner() { decoder::free_source_counters(d()); }

void SourceRunner::run(const std::string& ged) {
  f.open(ged);
  d().pass = 1;
  decoder::pass1(d());
  decoder::start_pass(d());
  d().pass = 2;
  decoder::pass2(d());
  decoder::start_pass(d());
  decoder::allocate_source_counters(d());
  d().pass = 3;
  decoder::pass3(d());
}

void SourceRunner::write_texts() {
  decoder::number_records(d());
  d().pass = 4;
  decoder::text_file_pass(d());
}

void SourceRunner::call(decoder::TagHandler handler, const std::string& line,
                        const decoder::LevelEntry& parent) {
  f.open(line + "\n0 TRLR\n");
  decoder::read_char(d(), decoder::CharMode::Reset);
  d().line.line_number = 0;
  d().pass = 3;
  decoder::read_line(d());
  if (d().line.level > 0) {
    ASSERT_TRUE(d().levels.store(static_cast<uint16_t>(d().line.level - 1), parent));
  }
  d().pending.kind = decoder::ContextKind::None;
  handler(d());
  decoder::store_level(d());
  // The driver's look at what the handler left.
  bool extra = false;
  for (uint16_t c = decoder::read_char(d(), decoder::CharMode::InLine);
       c != decoder::kCarriageReturn && c != decoder::kEndOfInput;
       c = decoder::read_char(d(), decoder::CharMode::InLine)) {
    if (c > decoder::kBlank) extra = true;
  }
  if (extra) {
    decoder::report_message(d(), 0, "010: Extra characters on line (ignored). tag:", d().line.tag);
  }
}

std::string SourceRunner::file(const std::string& name) {
  std::ifstream in(f.dir() + "/" + name, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint16_t> SourceRunner::footnote(uint16_t n) {
  const uint8_t* record = decoder::footnote_ptr(d(), n);
  std::vector<uint16_t> w;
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
  recstore::NameWords words = recstore::unpack_name_words(subject(n));
  std::string s;
  for (unsigned k = 0; k < 5; ++k) {
    if (words.words[k] == 0) continue;
    if (!s.empty()) s += ' ';
    s += name_chunk(words.words[k]);
  }
  return s;
}

}  // namespace decoder_test
