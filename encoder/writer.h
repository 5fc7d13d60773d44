// The GEDCOM writer: every byte of the output passes through here.
//
// `write_line` formats one line, converting its characters to the output
// character set, and `put_byte` collects the line. Only whole lines
// reach the volume, each write's result is checked, and when a volume is
// full the partial line is cut off again (the volume then ends with the last
// complete line), the user is asked for another disk, and the whole line goes
// to the next volume: .GED, then .G00, .G01 ... (.G100 after .G99).
//
// Why lines may wait in a batch: one write(2) per line, and later one per
// record, was most of the encoder's time. With batching on (the driver's
// choice) whole lines collect in a pending buffer and go out in one write at
// 64 KB, at close, before a key wait and before a stop prints its message
// (see run_until_stop in encoder/driver.h). A batch spans records: the console
// texts printed meanwhile (phase texts, counters) go through `print`, which
// queues each at its place among the pending lines, and they are printed
// when the batch goes out, each after the lines written before it. The
// position of every line in the batch is known (each 0x0A ends a line), so a
// write that fills the disk in the middle of a batch is cut back to the
// start of the first line it did not write whole; the texts queued before
// that line are printed, the line takes the volume change exactly as if it
// had been written alone, and the rest of the batch follows on the new
// volume with its texts. The volumes and the console are byte for byte
// those of writing every line on its own and printing every text at once.
//
// Implemented in writer.cpp, writer_console.cpp and writer_volumes.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "encoder/byte_run.h"
#include "encoder/charset.h"
#include "platform/files.h"
#include "platform/replacing_file.h"

namespace encoder {

// GEDCOM's longest line, in bytes, its line end included. No line of the
// output is longer; only the UTF-8 output comes near it.
constexpr size_t kMaxLineBytes = 255;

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
  GedcomWriter() { build_text_bytes(); }
  GedcomWriter(const GedcomWriter&) = delete;
  GedcomWriter& operator=(const GedcomWriter&) = delete;

  // format: 0 standard, 1 packed (/FP), 2 indented (/FT); charset: OutputCharset.
  void set_options(uint16_t format, uint16_t charset) {
    format_ = format;
    charset_ = charset;
    build_text_bytes();
  }
  void set_console(WriterConsole console) { console_ = std::move(console); }
  // Off (the default): each line is written as soon as it is complete. On:
  // lines wait for `flush`, or until they fill the batch.
  void set_batching(bool on) { batching_ = on; }

  // Prints a console text on the writer's console after the lines written so
  // far: at once when no line is pending, otherwise when those lines go out
  // (after the disk messages they cause). Every text the run prints on that
  // console while lines may be pending must come through here, or follow a
  // `flush`.
  void print(const char* text, size_t length);
  void print(const std::string& text) { print(text.data(), text.size()); }

  // Opens the first volume under the output name (its last four characters
  // are the extension that continuation volumes replace); nothing is
  // pending. A volume that would replace a file is written under a
  // temporary name beside it and replaces it only when complete (at a full
  // disk, before the disk message, and at `close`); a new one is written
  // under its own name. With a `backup_name`
  // (a DOS name), a file the first volume replaces is kept under that name,
  // and the console says so when the volume is complete. False when the
  // volume cannot be opened.
  bool open(const std::string& output_name, const std::string& backup_name = "");
  // Writes what is pending, then closes the open volume and puts it in
  // place of its target; a fatal stop when the rename fails.
  void close();
  // After a stop, settles the volume still open: a fatal stop removes it
  // when its target existed (the target stays as it was) and puts it in
  // place when not; an interrupt puts it in place when its target did not
  // exist and otherwise keeps it under its temporary name, saying so on the
  // console. Nothing when no volume is open.
  void settle_after_stop(bool interrupted);

  // Writes the pending lines and prints the queued texts among them,
  // changing volumes as often as the disk fills (with the disk messages and
  // key waits of a full volume).
  void flush();
  // The interrupt path's flush: writes the pending lines, but when the disk
  // fills, the volume is only cut back to its last whole line; no message,
  // no new volume. The texts queued before that line are printed; the lines
  // not written and the texts after them are given up.
  void flush_for_interrupt();

  // One complete line: level, optional identifier (null = none), tag, one
  // blank (always; in the UTF-8 output only before a value that is not
  // empty), optional value (null = none), CR LF. Bytes 0x0D and 0x0A
  // inside the texts are dropped: only the line end may end a line.
  void write_line(unsigned level, const char* xref, const char* tag, const char* value);
  // The bytes `write_line` would write for this line, its CR LF included.
  size_t line_size(unsigned level, const char* xref, const char* tag, const char* value) const;
  // Appends one byte to the line; 0x0A ends the line.
  void put_byte(uint8_t b) {
    pending_.push_back(static_cast<char>(b));
    if (b == 0x0A) end_line();
  }

  // The name of the open volume (its extension changes with each volume).
  const std::string& output_name() const { return name_; }
  unsigned volume_counter() const { return volume_counter_; }

 private:
  char* convert_into(char* out, uint8_t c) const;
  void build_text_bytes();
  char* put_text(char* out, const char* limit, const char* text) const;
  // Room that any form of this line fits in: every character kMaxCharBytes
  // bytes.
  size_t longest_form(unsigned level, const char* xref, const char* tag, const char* value) const;
  char* format_line(char* out, const char* limit, unsigned level, const char* xref, const char* tag,
                    const char* value) const;
  void end_line();
  void write_pending(bool interrupted);
  size_t write_from(size_t from);
  size_t after_last_line_end(size_t from, size_t to) const;
  void cut_volume();
  void commit_volume(bool mid_line);
  void change_volume(size_t begin, size_t end);
  void print_queued_through(size_t at);
  void clear_queue();

  uint16_t format_ = 0;
  uint16_t charset_ = 0;
  // What each byte of a text becomes in the line with these options: none
  // (dropped), one, two or three bytes. Byte 0 ends a text and is never
  // looked up.
  struct TextBytes {
    uint8_t count;
    char bytes[kMaxCharBytes];
  };
  TextBytes text_bytes_[256];
  bool batching_ = false;
  // Set while the pending lines are being written: a console text printed
  // meanwhile goes out at once, and a flush started meanwhile does nothing.
  // A stop that leaves the flush (at the key wait of a volume change) gives
  // up what was not written, so the stop's own flush then adds nothing.
  bool flushing_ = false;
  WriterConsole console_;
  platform::ReplacingFile volume_;
  platform::File& file_ = volume_.file();
  std::string name_;
  // The DOS name the first volume's old target is kept under; empty: none,
  // or the first volume is complete.
  std::string backup_name_;
  size_t extension_at_ = 0;
  // The number of the next continuation volume. Wider than 16 bits so that
  // names never come round to .G00 again.
  unsigned volume_counter_ = 0;
  // Bytes of the open volume so far: where the first pending line will start.
  uint64_t volume_length_ = 0;
  // The pending whole lines, then the line being built (the LineBuffer; it
  // grows with the line, so no value is ever too long). Every 0x0A in it
  // ends a line.
  ByteRun pending_;
  // How many bytes of pending_ are whole lines.
  size_t whole_ = 0;

  // The console texts printed while lines were pending, in order. A mark
  // says that the texts up to `end` of queued_ were printed when the first
  // `at` bytes of pending_ were whole lines: they belong before the line
  // that starts there. Texts printed at the same place share one mark.
  struct QueueMark {
    size_t at;
    size_t end;
  };
  std::string queued_;
  std::vector<QueueMark> marks_;
  // The marks already printed (those of lines written before a full disk).
  size_t marks_printed_ = 0;
};

}  // namespace encoder
