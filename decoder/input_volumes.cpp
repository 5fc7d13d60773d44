// Bytes from the input volumes: read_byte, the change of volume at the end of
// a file that does not end with the trailer, and the start of every pass.
#include <cstdio>
#include <cstring>

#include "decoder/byte_reader.h"
#include "decoder/context.h"
#include "decoder/header_scan.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/tag_table.h"
#include "recstore/volumes.h"

namespace decoder {
namespace {

// The name of volume n: the input name with the extension of volume 0 (its
// last four characters as formed) replaced.
void set_volume_name(InputState& in, uint16_t n) {
  in.name.resize(in.extension_at);
  in.name += recstore::volume_extension(n);
}

void restart_bytes(InputState& in) {
  in.after_cr = false;
  in.ended = false;
  in.poll_countdown = 0;
}

}  // namespace

void look_at_key(Decoder& d) {
  poll_interrupt(d);
  d.input.poll_countdown = kPollInterval;
}

uint16_t read_byte(Decoder& d) { return next_byte(d); }

uint16_t read_byte_slow(Decoder& d, int b) {
  InputState& in = d.input;
  bool changed_volume = false;
  for (;; b = kTakeNextByte) {
    if (in.poll_countdown == 0) look_at_key(d);
    if (in.ended) return kEndOfInput;
    if (b == kTakeNextByte) b = in.file.get();
    if (b >= static_cast<int>(kBlank)) {
      --in.poll_countdown;
      in.after_cr = false;
      return static_cast<uint16_t>(b);
    }
    if (b == kCarriageReturn) {
      look_at_key(d);
      in.after_cr = true;
      return kCarriageReturn;
    }
    if (b == kLineFeed) {
      // Host text files end their lines with LF alone: such a line feed ends
      // a line like a CR. One right after a CR belongs to a CR LF pair.
      bool pair = in.after_cr;
      in.after_cr = false;
      if (!pair) {
        look_at_key(d);
        return kCarriageReturn;
      }
      --in.poll_countdown;
      continue;
    }
    if (b >= 0) {  // other control bytes are skipped wherever they stand
      --in.poll_countdown;
      continue;
    }

    // The end of this file (a read error counts as its end). The tag tested
    // is the one most recently read: its first three characters, as they
    // stand in the buffer.
    look_at_key(d);
    if (changed_volume || tag_ends_input_volumes(d.line.tag) || in.volume == 0xFFFF) {
      in.ended = true;
      return kEndOfInput;
    }
    open_volume(d, static_cast<uint16_t>(in.volume + 1));
    changed_volume = true;
  }
}

// UTF-16 input is known by its first unit: a byte order mark (FF FE, FE FF),
// or the "0" that begins every GEDCOM file, as one unit in either order.
// Every later volume is read in the same order. Gives false when the file
// could not be read again from its start.
bool detect_utf16(InputState& in) {
  in.file.read_bytes();
  const int b0 = in.file.get();
  const int b1 = in.file.get();
  in.utf16 = true;
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '0' && b1 == 0)) {
    in.file.read_utf16(platform::ByteOrder::Little);
  } else if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '0')) {
    in.file.read_utf16(platform::ByteOrder::Big);
  } else {
    in.utf16 = false;
  }
  return in.file.rewind();
}

bool open_first_volume(Decoder& d) {
  InputState& in = d.input;
  restart_bytes(in);
  in.volume = 0;
  if (!in.file.open(in.name)) return false;
  // The looks at the top read the file once more from its start; a file that
  // cannot be moved back (a pipe) is opened again.
  if (!detect_utf16(in) || !choose_start_charset(d)) {
    if (!in.file.open(in.name)) return false;
  }
  return true;
}

void open_volume(Decoder& d, uint16_t n) {
  InputState& in = d.input;
  in.file.close();
  set_volume_name(in, n);
  in.volume = n;
  restart_bytes(in);
  std::string extension = recstore::volume_extension(n);
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, "Insert `%s' diskette and press any key...\n",
                extension.c_str());
  do {
    prompt_for_key(d, prompt);
  } while (!in.file.open(in.name));
}

void rewind_input(Decoder& d) {
  InputState& in = d.input;
  if (in.volume != 0) {
    open_volume(d, 0);
    return;
  }
  restart_bytes(in);
  if (in.file.rewind()) return;
  // The file could not be moved back: open it again.
  if (!in.file.open(in.name)) fatal_stop(d, msg::kCantOpen, in.name.c_str());
}

void start_pass(Decoder& d) {
  rewind_input(d);
  read_char(d, CharMode::Reset);
  d.line.line_number = 0;
  // The tag of the last pass's last line must not decide whether the first
  // volume continues on the next one: each pass reads it the same way.
  std::memset(d.line.tag, 0, sizeof d.line.tag);
}

void start_text_pass(Decoder& d) {
  start_pass(d);
  d.chars.charset = d.declared_charset;
}

}  // namespace decoder
