// The encoder's readers of the files beside a database, in whole runs on a
// fixed small database: SUBDATA.HDR, the memorandum of /M and the external
// text files of an individual and a title record.
//
// Input: byte 0 picks the options, the rest is cut at each "\n~~FILE~~\n"
// into SUBDATA.HDR, MEMO.TXT, XR00001.TXT, XR00001.SRC and XR00002.SRC (a
// missing part: no such file).
//   byte 0: bit 0 /R, bit 1 /CI, bit 2 /CM, bit 3 /MMEMO.TXT, bit 4 /DAA7,
//   bit 5 /FT, bit 6 /FP, bit 7 /CU (the last character set option wins)
//
// Checked beyond memory safety: the exit code is 0 or 4, and a normal end
// writes the trailer last; the UTF-8 output is valid UTF-8 and no line of it
// is longer than 255 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/encoder_run.h"
#include "fuzz/fuzz_util.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"
#include "recstore/store.h"

namespace {

using recstore::RecordKind;

uint8_t* add(recstore::RecordStore& store, RecordKind kind) {
  uint16_t n = 0;
  if (store.add_record(kind, &n) != recstore::StoreError::kOk) std::abort();
  return store.record_ptr(kind, n);
}

// Subject 1: an individual numbered 1 citing Footnote 1; Subject 2: a title
// record numbered 2; Footnote 1: one number word.
const std::string& database_bytes() {
  static const std::string bytes = [] {
    recstore::RecordStore store;
    store.set_format_version(2);
    recstore::init_header(store);
    recstore::put_le16(store.header() + recstore::header::kMagic, recstore::header::kMagicV2);
    uint8_t* s = add(store, RecordKind::Subject);
    recstore::init_subject(s);
    recstore::put_be16(s + recstore::subject::kSource, 1);
    recstore::put_le16(s + recstore::subject::kNumber, 1);
    s = add(store, RecordKind::Subject);
    std::fill(s, s + recstore::subject::kSize, 0);
    recstore::put_le16(s + recstore::subject::kNumber, 2);
    uint8_t* f = add(store, RecordKind::Footnote);
    std::fill(f, f + recstore::footnote::kSize, 0);
    recstore::set_footnote_word(f, 0, 1850);
    {
      platform::File file;
      if (!file.open("DB.TMP", platform::OpenMode::Write)) std::abort();
      if (recstore::write_database(store, file) != recstore::StoreError::kOk) std::abort();
    }
    store.release_store();
    return fuzz::read_file("DB.TMP");
  }();
  return bytes;
}

std::vector<std::string> arguments(uint8_t selector) {
  std::vector<std::string> args = {"X"};
  if (selector & 0x01) args.push_back("/R");
  if (selector & 0x02) args.push_back("/CI");
  if (selector & 0x04) args.push_back("/CM");
  if (selector & 0x08) args.push_back("/MMEMO.TXT");
  if (selector & 0x10) args.push_back("/DAA7");
  if (selector & 0x20) args.push_back("/FT");
  if (selector & 0x40) args.push_back("/FP");
  if (selector & 0x80) args.push_back("/CU");
  return args;
}

// Valid UTF-8 of at most three bytes a character (all gedexp writes), in
// lines of at most 255 bytes with their CR LF.
bool valid_utf8_lines(const std::string& out) {
  size_t line_start = 0;
  for (size_t i = 0; i < out.size();) {
    const auto b = static_cast<uint8_t>(out[i]);
    if (b == '\n') {
      if (i + 1 - line_start > 255) return false;
      line_start = ++i;
      continue;
    }
    size_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 9;
    if (extra == 9 || i + extra >= out.size()) return false;
    unsigned code = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : (b & 0x0Fu);
    for (size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<uint8_t>(out[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3Fu);
    }
    if ((extra == 1 && code < 0x80) ||
        (extra == 2 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))))
      return false;
    i += extra + 1;
  }
  return out.size() - line_start <= 255;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::set_up_process();
  fuzz::clear_scratch();
  fuzz::write_file("X.EDB", database_bytes());
  static const char* const kFiles[] = {"SUBDATA.HDR", "MEMO.TXT", "XR00001.TXT", "XR00001.SRC",
                                       "XR00002.SRC"};
  const uint8_t* at = data + 1;
  const uint8_t* end = data + size;
  for (const char* name : kFiles) {
    if (at == end) break;
    std::string part;
    at = fuzz::split_at(at, end, "\n~~FILE~~\n", &part);
    fuzz::write_file(name, part);
  }
  int code = fuzz::run_encoder(arguments(data[0]));
  if (code != 0 && code != 4) std::abort();
  if (platform::heap_in_use() != 0) std::abort();
  if (code == 0) {
    std::string out = fuzz::read_file("X.GED");
    // The old dialect puts a blank after every tag; GEDCOM 5.5.1 (/CU) none
    // after a tag without a value.
    const std::string last = (data[0] & 0x80) != 0 ? "TRLR\r\n" : "TRLR \r\n";
    if (out.size() < last.size() || out.compare(out.size() - last.size(), last.size(), last) != 0)
      std::abort();
    if ((data[0] & 0x80) != 0 && !valid_utf8_lines(out)) std::abort();
  }
  fuzz::clear_scratch();
  return 0;
}
