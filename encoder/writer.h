// The GEDCOM writer: every byte of the output passes through here.
//
// `write_line` formats one line, `put_char` converts a character to the
// output character set and `put_byte` collects the line; each complete line
// reaches the volume in one write whose result is checked. When a volume is
// full, the partial line is cut off again (the volume then ends with the last
// complete line), the user is asked for another disk, and the whole line goes
// to the next volume: .GED, then .G00, .G01 ... (.G100 after .G99).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/files.h"

namespace encoder {

// Stands for one '@' of the data inside a value; written as "@@".
constexpr char kEscapedAt = 0x7F;

// Replaces every '@' of the text in place by kEscapedAt; returns the text.
char* escape_at(char* text);
std::string& escape_at(std::string& text);

// "@%c%u@": the identifier of a record (R Subject, S Footnote + 1, F family).
std::string xref_id(char letter, unsigned number);

// Where the disk messages go and where the keys come from; tests replace both.
struct WriterConsole {
  std::FILE* out = stdout;
  // A key (>= 0), or -1 when none can ever come: the run then takes the
  // interrupt path.
  std::function<int()> read_key;
  WriterConsole();
};

class GedcomWriter {
 public:
  GedcomWriter() = default;
  GedcomWriter(const GedcomWriter&) = delete;
  GedcomWriter& operator=(const GedcomWriter&) = delete;

  // format: 0 standard, 1 packed (/FP), 2 indented (/FT); charset: OutputCharset.
  void set_options(uint16_t format, uint16_t charset) {
    format_ = format;
    charset_ = charset;
  }
  void set_console(WriterConsole console) { console_ = std::move(console); }

  // Opens the first volume under the output name (its last four characters
  // are the extension that continuation volumes replace); an existing file
  // is emptied. False when it cannot be opened.
  bool open(const std::string& output_name);
  // Closes the open volume; its result is not looked at.
  void close() { file_.close(); }

  // One complete line: level, optional identifier (null = none), tag, one
  // blank (always), optional value (null = none), CR LF. Bytes 0x0D and 0x0A
  // inside the texts are dropped: only the line end may end a line.
  void write_line(unsigned level, const char* xref, const char* tag, const char* value);
  // One character of a line, converted to the output character set;
  // kEscapedAt gives "@@".
  void put_char(uint8_t c);
  // Appends one byte to the line; 0x0A ends the line and writes it out.
  void put_byte(uint8_t b);

  // The name of the open volume (its extension changes with each volume).
  const std::string& output_name() const { return name_; }
  unsigned volume_counter() const { return volume_counter_; }

 private:
  void put_text(const char* text);
  void write_out();
  void change_volume();

  uint16_t format_ = 0;
  uint16_t charset_ = 0;
  WriterConsole console_;
  platform::File file_;
  std::string name_;
  size_t extension_at_ = 0;
  // The number of the next continuation volume. Wider than 16 bits so that
  // names never come round to .G00 again.
  unsigned volume_counter_ = 0;
  // Bytes of the open volume so far: where the next line starts.
  uint64_t volume_length_ = 0;
  // The LineBuffer. It grows with the line, so no value is ever too long.
  std::string line_;
};

}  // namespace encoder
