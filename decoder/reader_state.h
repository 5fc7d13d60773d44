// The state of the GEDCOM reader: the input volume being read, the current
// and look-ahead characters with the character set in force, and the head of
// the current line. It lives in the Decoder; the functions are in reader.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "decoder/tags/tag_table.h"
#include "platform/files.h"

namespace decoder {

// Character values are 16 bits: 0-255 for characters, the AccentCodes 1-31
// that the conversion delivers, 0x7F for a literal '@' (a doubled "@@"), and
// 0xFFFF for the end of the input.
constexpr uint16_t kEndOfInput = 0xFFFF;
constexpr uint16_t kLiteralAt = 0x7F;
constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kBlank = 0x20;
// Marks an empty current or look-ahead character; never delivered.
constexpr uint16_t kNoChar = 0xFFFE;

// The four sets of the old dialect, then UTF-8 (UTF-16 input reaches the
// character reader as UTF-8) and Windows code page 1252.
enum class CharSet : uint16_t {
  Ansel = 0,
  Ascii = 1,
  Ibmpc = 2,
  Macintosh = 3,
  Utf8 = 4,
  Windows1252 = 5,
};

// The longest cross-reference identifier kept, in characters between the
// '@' signs; further characters are dropped. Today's files use up to 20 and
// a GEDCOM 5.5.1 line has 255 characters in all; GEDCOM 7 sets no limit.
constexpr size_t kIdentifierMax = 255;

constexpr size_t kFullTagMax = 31;

// The head of one line, rewritten by every read_line.
struct GedcomLine {
  uint16_t level = 0;
  char xref[kIdentifierMax + 1] = {};  // without the '@' signs; "" when none
  char tag[8] = {};                    // up to 7 characters: what the passes match
  // The tag as the line gives it, up to the 31 characters GEDCOM allows
  // (further ones dropped): what /K writes.
  char full_tag[kFullTagMax + 1] = {};
  TagMatch match;            // the tag's row in the TagTable: what every pass does with the line
  uint32_t line_number = 0;  // read_line calls in this pass; set to 0 before each pass
  uint16_t last_level = 0;   // level of the last line accepted; never reset
};

struct InputState {
  platform::Reader file{false};  // byte for byte, no text-mode translation
  // The input name, and where the volume's extension begins in it (the
  // ".GED" of volume 0, the ".G00" ... of the others).
  std::string name;
  size_t extension_at = 0;
  uint16_t volume = 0;
  // The previous byte delivered was a CR: a line feed right after it is
  // skipped, any other line feed ends a line like a CR.
  bool after_cr = false;
  // Plain bytes left before the next look at the interrupt key (0: look now).
  uint16_t poll_countdown = 0;
  // The end of the input has been delivered; it is delivered again, without
  // asking for another volume, until the input is started again.
  bool ended = false;
  // The first volume's bytes are UTF-16 units (a byte order mark, or "0" as
  // a 16-bit unit at the start), which the file reader hands on as UTF-8.
  bool utf16 = false;
  // The first line of the first volume that is not empty is a GEDCOM line,
  // or the top looked at could not tell (header_scan.h); false for an empty
  // file, a directory, a compressed file, a web page.
  bool begins_as_gedcom = true;
  // The reader's fast paths (byte_reader.h) take runs of plain characters
  // straight from the buffer. Off, every character goes through read_char_slow:
  // tests compare the two.
  bool fast_paths = true;
};

// The characters of one line that could not be converted, or its malformed
// UTF-8 sequences, named in the order they came ("U+0418 U+0432"); the line
// gets one message for each kind (charset.h).
struct LineCharNames {
  std::string names;   // the first kLineCharNamesShown of them
  uint32_t count = 0;  // all of them
};
constexpr uint32_t kLineCharNamesShown = 64;

struct CharState {
  uint16_t current = kNoChar;
  uint16_t lookahead = kNoChar;
  CharSet charset = CharSet::Ansel;
  // The set every pass starts with (read_char(Reset)): ANSEL, or the set the
  // top of the file names before any pass runs (header_scan.h).
  CharSet start_charset = CharSet::Ansel;
  // How many times more the current character is delivered after its next
  // delivery: one input character that stands for several ("..." for an
  // ellipsis) leaves the rest as the current character.
  uint8_t repeats = 0;
  // What the current line could not convert (506) and its malformed UTF-8
  // sequences (507), reported when the next line begins.
  LineCharNames unconverted;
  LineCharNames malformed;
  // The calendar a date escape (@#DJULIAN@) on a DATE line named, and that
  // line's number: the date parser reads it for that line only.
  char calendar[16] = {};
  uint32_t calendar_line = 0;
};

}  // namespace decoder
