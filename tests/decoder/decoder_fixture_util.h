// A Decoder for unit tests: its input is a GEDCOM file (and continuation
// volumes) in a scratch directory, its console goes to memory, and its keys
// come from a list.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "decoder/context.h"

namespace decoder_test {

class DecoderFixture {
 public:
  DecoderFixture();
  ~DecoderFixture();
  DecoderFixture(const DecoderFixture&) = delete;
  DecoderFixture& operator=(const DecoderFixture&) = delete;

  decoder::Decoder& d() { return *d_; }
  const std::string& dir() const { return dir_; }

  // Writes a file into the scratch directory.
  void write(const std::string& name, const std::string& bytes) const;
  // Writes T.GED and opens it as volume 0, like start-up does.
  void open(const std::string& ged);
  // Sets up the record store as the run does before pass 1.
  void set_up_store();

  // Keys for the prompts: each press calls the action (if any) first; when
  // they are used up, no key can come.
  void add_key(std::function<void()> action = nullptr);
  int keys_pressed() const { return pressed_; }

  std::string out();
  std::string err();

 private:
  std::string dir_;
  std::unique_ptr<decoder::Decoder> d_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  char* out_buf_ = nullptr;
  char* err_buf_ = nullptr;
  size_t out_len_ = 0, err_len_ = 0;
  std::vector<std::function<void()>> keys_;
  int pressed_ = 0;
};

// Reads every line to the end of the input the way a pass does, with the
// value of each, and renders them one per line:
//   level|xref|tag|N, H or S|value/CR   (or /EOF when the input ended in it)
//   level|xref|tag|E                    (the line that ended the input)
// Value characters outside 0x20-0x7E are written \xHH.
std::string transcript(decoder::Decoder& d);

// The delivered characters of a value, as numbers.
std::vector<uint16_t> value_chars(decoder::Decoder& d);

// A NOTE line's value read under a character set: its characters and the
// messages printed (those of the line come as the next line is read).
struct ValueRead {
  std::vector<uint16_t> chars;
  std::string messages;
  bool operator==(const ValueRead& o) const { return chars == o.chars && messages == o.messages; }
};
// Reads "1 NOTE <value>" under `set`; the line after it must read as usual
// (a failure of the test otherwise).
ValueRead read_note_value(decoder::CharSet set, const std::string& value);
// How a failed comparison shows one.
void PrintTo(const ValueRead& r, std::ostream* os);

// The UTF-8 bytes of a code point.
std::string utf8_of(uint32_t cp);

// The UTF-16 units of a well-formed UTF-8 text, in either byte order, without
// a byte order mark (a text that begins with U+FEFF gives one).
std::string utf16_units(const std::string& utf8, bool big);

}  // namespace decoder_test
