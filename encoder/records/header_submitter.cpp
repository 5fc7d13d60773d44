// The submitter record from SUBDATA.HDR and the memorandum of /M.
//
// Both files come from outside: SUBDATA.HDR is read whole into a buffer of
// its size and its fields are taken with their widths, so a field without
// its 0 byte ends at the field's end; the memorandum's lines are cut to 81
// bytes however long they are. Their texts are written as read: an '@'
// there stays a single '@'.
#include <cstring>
#include <memory>

#include "encoder/records/conc_pieces.h"
#include "encoder/records/header.h"
#include "encoder/stop.h"
#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/subdata.h"
#include "recstore/textfile_names.h"

namespace encoder {
namespace records {
namespace {

namespace sd = recstore::subdata;

// A memorandum line keeps this many bytes; the rest of a longer line is dropped.
constexpr size_t kMemoLineMax = 81;
// The level of the lines below COMM: its CONT and CONC lines.
constexpr unsigned kMemoLevel = 2;

std::string field(const uint8_t* bytes, const sd::Field& f) {
  size_t n = 0;
  while (n < f.width && bytes[f.offset + n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes + f.offset), n);
}

// Reads up to `size` bytes; the count read (short at end of file or error).
size_t read_whole(platform::File& file, uint8_t* bytes, size_t size) {
  size_t total = 0;
  while (total < size) {
    size_t got = 0;
    if (file.read(bytes + total, size - total, &got) != platform::IoStatus::Ok || got == 0) break;
    total += got;
  }
  return total;
}

// One memorandum line. Only in UTF-8 can a line pass GEDCOM's longest line
// (81 characters of three bytes each, indented by /FT); such a line goes on
// in CONC pieces. Every other line is one line, as in the other sets.
void write_memo_line(Encoder& enc, unsigned level, const char* tag, const std::string& line) {
  const char* text = line.c_str();  // a 0 byte ends the text
  if (enc.writer.line_size(level, nullptr, tag, text) <= kMaxLineBytes) {
    enc.write_line(level, nullptr, tag, text);
    return;
  }
  ConcLine pieces(enc, kMemoLevel);
  pieces.start(level, tag);
  pieces.append(text, std::strlen(text));
  pieces.finish();
}

}  // namespace

bool parse_submitter(const uint8_t* bytes, size_t size, SubmitterData* data) {
  if (size < sd::kSize) return false;
  if (recstore::get_le16(bytes + sd::kMarker) != sd::kMarkerValue) return false;
  data->name = field(bytes, sd::kName);
  for (unsigned i = 0; i < sd::kAddressLines; ++i) data->address[i] = field(bytes, sd::kAddress[i]);
  data->phone = field(bytes, sd::kPhone);
  data->stake_name = field(bytes, sd::kStakeName);
  data->stake_number = field(bytes, sd::kStakeNumber);
  return true;
}

void write_submitter(Encoder& enc, const SubmitterData& data) {
  enc.write_line(0, "@S1@", "SUBM", nullptr);
  if (!data.name.empty()) enc.write_line(1, nullptr, "NAME", data.name.c_str());
  // The first address line written is the ADDR line, whatever its number.
  bool first = true;
  for (const std::string& line : data.address) {
    if (line.empty()) continue;
    if (first) {
      enc.write_line(1, nullptr, "ADDR", line.c_str());
    } else {
      enc.write_line(2, nullptr, "CONT", line.c_str());
    }
    first = false;
  }
  if (!data.phone.empty()) enc.write_line(1, nullptr, "PHON", data.phone.c_str());
  // A stake number belongs to its stake: without a stake name it is not written.
  if (!data.stake_name.empty()) {
    enc.write_line(1, nullptr, "STAL", nullptr);
    enc.write_line(2, nullptr, "NAME", data.stake_name.c_str());
    if (!data.stake_number.empty()) {
      enc.write_line(2, nullptr, "NUMB", data.stake_number.c_str());
    }
  }
}

void read_header_files(Encoder& enc) {
  HeaderFiles& files = enc.header_files;
  files = HeaderFiles{};
  if (destination_refused(enc.options.dest_code)) return;
  const bool has_memo = !enc.options.memo_file.empty();
  // Only a regular file opens, as under DOS: a directory of that name is no
  // submitter file.
  const std::string name = recstore::sibling_name(enc.input_name, sd::kFileName);
  platform::File file;
  if (!platform::file_exists(name) || !file.open(name, platform::OpenMode::Read)) {
    if (has_memo) fatal_stop("SUBDATA.HDR not found. This file is required for memo");
    const char dest = enc.options.dest_code;
    if (dest == 'A' || dest == 'N') {
      fatal_stop("SUBDATA.HDR not found. This file is required for ANSTFILE or NPS");
    }
    return;
  }
  uint8_t bytes[sd::kSize] = {};
  const size_t got = read_whole(file, bytes, sizeof bytes);
  file.close();
  files.submitter_found = true;
  files.submitter.assign(reinterpret_cast<const char*>(bytes), got);
  if (has_memo) read_memorandum(enc.options.memo_file, &files.memo_lines);
}

void write_submitter_part(Encoder& enc) {
  const HeaderFiles& files = enc.header_files;
  if (!files.submitter_found) return;
  SubmitterData data;
  const auto* bytes = reinterpret_cast<const uint8_t*>(files.submitter.data());
  if (parse_submitter(bytes, files.submitter.size(), &data)) write_submitter(enc, data);
  for (size_t i = 0; i < files.memo_lines.size(); ++i) {
    write_memo_line(enc, i == 0 ? 1 : kMemoLevel, i == 0 ? "COMM" : "CONT", files.memo_lines[i]);
  }
}

void read_memorandum(const std::string& name, std::vector<std::string>* lines) {
  // Text mode: CR LF is read as one line feed and Ctrl-Z ends the file. The
  // reader's buffer is large, so it lives on the heap.
  // Only a regular file opens, as under DOS.
  auto memo = std::make_unique<platform::Reader>(true);
  if (!platform::file_exists(name) || !memo->open(name)) fatal_stop("Can't open memorandum file");
  lines->clear();
  std::string line;
  for (;;) {
    const int c = memo->get();
    if (c < 0 || c == '\n') {
      // The last line is kept even when empty: a file ending in a line feed
      // gives an empty CONT line, an empty file one empty COMM line.
      lines->push_back(line);
      line.clear();
      if (c < 0) break;
      continue;
    }
    if (line.size() < kMemoLineMax) line += static_cast<char>(c);
  }
  memo->close();
}

}  // namespace records
}  // namespace encoder
