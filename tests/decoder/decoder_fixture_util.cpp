/*
 * Gives decoder tests a private temporary directory, a decoder whose console writes into memory,
 * and helpers that turn what the reader delivers into comparable values. A test writes an input
 * with open, drives the decoder, then compares out and err or the result of value_chars or
 * transcript. Keys are scripted through add_key and consumed in order by the console's read_key.
 */
#include "decoder_fixture_util.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "decoder/reader.h"
#include "platform/utf8.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"

namespace decoder_test {
namespace {

// A nonzero result from remove stops the nftw walk.
int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

DecoderFixture::DecoderFixture() : d_(new decoder::Decoder) {
  char pattern[] = "/tmp/gd.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  out_ = open_memstream(&out_buf_, &out_len_);
  err_ = open_memstream(&err_buf_, &err_len_);
  d_->console.out = out_;
  d_->console.err = err_;
  d_->console.read_key = [this]() -> int {
    // Once the script is used up, further key requests get -1.
    if (static_cast<size_t>(pressed_) >= keys_.size()) return -1;
    // The action is copied and the index advanced before it runs, so an action may itself call
    // add_key, which can reallocate keys_.
    std::function<void()> action = keys_[pressed_++];
    if (action) action();
    return 'k';
  };
}

DecoderFixture::~DecoderFixture() {
  d_.reset();  // closes the input before its directory goes
  // fclose still writes to a memory stream's buffer, so the buffers are freed only afterwards.
  std::fclose(out_);
  std::fclose(err_);
  std::free(out_buf_);
  std::free(err_buf_);
  // FTW_DEPTH visits contents before their directory, which must be empty to be removed; FTW_PHYS
  // keeps the walk from following symbolic links.
  nftw(dir_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void DecoderFixture::write(const std::string& name, const std::string& bytes) const {
  std::ofstream file(dir_ + "/" + name, std::ios::binary);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + name);
}

void DecoderFixture::open(const std::string& ged) {
  write("T.GED", ged);
  d_->input.name = dir_ + "/T.GED";
  // Index of the dot in ".GED", four characters from the end.
  d_->input.extension_at = d_->input.name.size() - 4;
  if (!decoder::open_first_volume(*d_)) throw std::runtime_error("cannot open T.GED");
}

void DecoderFixture::set_up_store() {
  recstore::init_header(d_->store);
  recstore::put_le16(d_->store.header() + recstore::header::kMagic, recstore::header::kMagicV2);
  d_->store.set_format_version(2);
}

void DecoderFixture::add_key(std::function<void()> action) { keys_.push_back(std::move(action)); }

std::string DecoderFixture::out() {
  // The buffer pointer and length are current only after a flush, and later output may move the
  // buffer; hence the copy returned.
  std::fflush(out_);
  return std::string(out_buf_, out_len_);
}

std::string DecoderFixture::err() {
  std::fflush(err_);
  return std::string(err_buf_, err_len_);
}

std::vector<uint16_t> value_chars(decoder::Decoder& d) {
  std::vector<uint16_t> chars;
  for (;;) {
    uint16_t c = decoder::read_char(d, decoder::CharMode::InLine);
    if (c == decoder::kCarriageReturn || c == decoder::kEndOfInput) return chars;
    chars.push_back(c);
  }
}

ValueRead read_note_value(decoder::CharSet set, const std::string& value) {
  DecoderFixture f;
  f.open("1 NOTE " + value + "\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  // The character set is chosen after opening but before the first line is read.
  d.chars.charset = set;
  ValueRead r;
  if (decoder::read_line(d) != decoder::LineResult::HasValue) return r;
  r.chars = value_chars(d);
  // Reading on to TRLR checks that the value's characters ended exactly at their own line.
  EXPECT_EQ(decoder::read_line(d), decoder::LineResult::EndOfInput);
  EXPECT_STREQ(d.line.tag, "TRLR");
  r.messages = f.out();
  return r;
}

void PrintTo(const ValueRead& r, std::ostream* os) {
  *os << ::testing::PrintToString(r.chars) << " " << ::testing::PrintToString(r.messages);
}

std::string utf8_of(uint32_t cp) {
  unsigned char bytes[platform::kUtf8Longest];
  return std::string(reinterpret_cast<const char*>(bytes), platform::put_utf8(cp, bytes));
}

// Each line becomes level|xref|tag|, a result letter, then its characters and the terminator that
// ended them; a final E marks the end of input.
std::string transcript(decoder::Decoder& d) {
  using decoder::LineResult;
  std::string text;
  for (;;) {
    LineResult r = decoder::read_line(d);
    const decoder::GedcomLine& line = d.line;
    text += std::to_string(line.level) + "|" + line.xref + "|" + line.tag + "|";
    if (r == LineResult::EndOfInput) return text + "E\n";
    text += r == LineResult::NoValue ? "N|" : r == LineResult::HasValue ? "H|" : "S|";
    for (;;) {
      uint16_t c = decoder::read_char(d, decoder::CharMode::InLine);
      if (c == decoder::kCarriageReturn) {
        text += "/CR\n";
        break;
      }
      if (c == decoder::kEndOfInput) {
        text += "/EOF\n";
        break;
      }
      if (c >= 0x20 && c <= 0x7E) {
        text += static_cast<char>(c);
      } else {
        // The longest escape, \xFFFF, takes six characters and the closing zero, so eight bytes
        // suffice.
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        text += hex;
      }
    }
  }
}

std::string utf16_units(const std::string& utf8, bool big) {
  std::string out;
  auto unit = [&](uint32_t u) {
    out += static_cast<char>(big ? u >> 8 : u & 0xFF);
    out += static_cast<char>(big ? u & 0xFF : u >> 8);
  };
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone gives the length, so well-formed UTF-8 is expected; a sequence cut off
    // by the end of the string uses the bytes there are.
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1Fu : len == 3 ? b & 0x0Fu : b & 0x07u;
    for (size_t k = 1; k < len && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3Fu);
    i += len;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction: the high ten bits give D83D, the low ten
      // DE00.
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

}  // namespace decoder_test
