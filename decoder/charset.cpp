// The four input character sets and the @# sequences.
#include "decoder/charset.h"

#include <array>

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/tag_table.h"
#include "decoder/unicode_letters.h"
#include "recstore/accents.h"
#include "recstore/unicode.h"

namespace decoder {
namespace {

using recstore::kAccentTable;

// Bytes that give a plain letter (the accent is dropped), by set.
struct PlainLetter {
  CharSet set;
  uint8_t byte;
  char letter;
};
constexpr PlainLetter kPlainLetters[] = {
    {CharSet::Ibmpc, 0x8E, 'A'},     {CharSet::Ibmpc, 0x90, 'E'},
    {CharSet::Ibmpc, 0x99, 'O'},     {CharSet::Ibmpc, 0x9A, 'U'},
    {CharSet::Ibmpc, 0x9B, 'c'},     {CharSet::Ibmpc, 0x9C, 'L'},
    {CharSet::Ibmpc, 0x9D, 'Y'},     {CharSet::Ibmpc, 0x9E, 'p'},
    {CharSet::Ibmpc, 0x9F, 'f'},     {CharSet::Macintosh, 0x80, 'A'},
    {CharSet::Macintosh, 0x83, 'E'}, {CharSet::Macintosh, 0x85, 'O'},
    {CharSet::Macintosh, 0x86, 'U'}, {CharSet::Macintosh, 0x8B, 'a'},
    {CharSet::Macintosh, 0x9B, 'o'}, {CharSet::Macintosh, 0xCB, 'A'},
    {CharSet::Macintosh, 0xCC, 'A'}, {CharSet::Macintosh, 0xCD, 'O'},
    {CharSet::Macintosh, 0xCE, 'O'}, {CharSet::Macintosh, 0xCF, 'o'},
};

// The IBM PC table covers 0x80-0xA5, the Macintosh table 0x80-0xD8.
constexpr unsigned kIbmpcLast = 0xA5;
constexpr unsigned kMacintoshLast = 0xD8;

template <unsigned Last>
using InputTable = std::array<uint16_t, Last - 0x80 + 1>;

template <unsigned Last>
constexpr InputTable<Last> build_input_table(CharSet set) {
  InputTable<Last> table{};
  for (uint16_t& entry : table) entry = kNoChar;
  for (const auto& row : kAccentTable) {
    uint8_t byte = set == CharSet::Ibmpc ? row.ibmpc_in : row.mac_in;
    if (byte >= 0x80 && byte <= Last) table[byte - 0x80] = row.code;
  }
  for (const PlainLetter& p : kPlainLetters) {
    if (p.set == set) table[p.byte - 0x80] = static_cast<uint8_t>(p.letter);
  }
  return table;
}

constexpr InputTable<kIbmpcLast> kIbmpcTable = build_input_table<kIbmpcLast>(CharSet::Ibmpc);
constexpr InputTable<kMacintoshLast> kMacintoshTable =
    build_input_table<kMacintoshLast>(CharSet::Macintosh);

bool is_ansel_mark(uint16_t c) { return c >= kFirstAnselMark && c <= kLastAnselMark; }

// An ANSEL byte from 0x80 that is no mark: its character through the one rule
// (Æ 0xA5 and æ 0xB5 are letters of the database).
uint16_t convert_ansel_byte(Decoder& d, uint16_t c) {
  return convert_code_point(d, ansel_char(static_cast<uint8_t>(c)));
}

// ANSEL writes a letter's combining marks before it. A letter with one mark
// that is a letter of the database (a pair of kAccentTable) is its
// AccentCode; with any other marks it is its base letter, which is what the
// Unicode rule gives every such letter, so the marks are dropped. What
// follows the marks when it is no letter (an ANSEL letter such as 0xB2 ø, a
// digit) is read as it stands.
uint16_t convert_ansel(Decoder& d, uint16_t c) {
  if (!is_ansel_mark(c)) return convert_ansel_byte(d, c);
  CharState& cs = d.chars;
  unsigned marks = 1;
  for (;;) {
    const uint16_t base = cs.lookahead;
    // Marks without a letter are dropped; the line end stays.
    if (base == kCarriageReturn || base == kEndOfInput) return kNoChar;
    cs.lookahead = kNoChar;
    if (!is_ansel_mark(base)) {
      if (base >= 0x80) return convert_ansel_byte(d, base);
      const uint8_t code = marks == 1 ? ansel_pair(c, base) : 0;
      return code != 0 ? code : base;
    }
    ++marks;
    cs.lookahead = read_byte(d);
  }
}

}  // namespace

uint16_t ibmpc_input(uint8_t byte) {
  if (byte < 0x80 || byte > kIbmpcLast) return kNoChar;
  return kIbmpcTable[byte - 0x80];
}

uint16_t macintosh_input(uint8_t byte) {
  if (byte < 0x80 || byte > kMacintoshLast) return kNoChar;
  return kMacintoshTable[byte - 0x80];
}

uint8_t ansel_pair(uint16_t mark, uint16_t base) {
  // Codes without a pair have mark 0, which no diacritic equals.
  for (const auto& row : kAccentTable) {
    if (row.ansel_mark != 0 && row.ansel_mark == mark && row.ansel_base == base) return row.code;
  }
  return 0;
}

// The text-file pass reads with the set the header declared, so the lines
// it reads again would repeat the messages pass 3 gave for their characters.
static void report_unconvertible(Decoder& d, msg::Id id) {
  if (d.pass != 4) report(d, id);
}

uint16_t convert_char(Decoder& d, uint16_t c) {
  switch (d.chars.charset) {
    case CharSet::Ascii:
      report_unconvertible(d, msg::kNonAscii);
      return '?';
    case CharSet::Ibmpc:
      // The table keeps the letters it has always given (¢ c, £ L ...).
      if (c <= kIbmpcLast) return ibmpc_input(static_cast<uint8_t>(c));
      return convert_code_point(d, recstore::cp437_code_point(static_cast<uint8_t>(c)));
    case CharSet::Macintosh: {
      const uint16_t mapped = macintosh_input(static_cast<uint8_t>(c));
      if (mapped != kNoChar) return mapped;
      return convert_code_point(d, macintosh_char(static_cast<uint8_t>(c)));
    }
    case CharSet::Utf8:
      return convert_utf8(d, c);
    case CharSet::Windows1252:
      return convert_windows1252(d, c);
    case CharSet::Ansel:
      break;
  }
  return convert_ansel(d, c);
}

void read_sequence(Decoder& d) {
  CharState& cs = d.chars;
  cs.current = cs.lookahead = kNoChar;  // the '@' and the '#'
  uint16_t b = read_byte(d);
  bool closed = false;
  if (b == 'C') {
    // A change sequence: @#C, a decimal number, @. Only 1 and 2 mean anything,
    // so the number stops growing once it is past them.
    unsigned number = 0;
    for (b = read_byte(d); b != kEndOfInput && b != kCarriageReturn; b = read_byte(d)) {
      if (b == '@') {
        closed = true;
        break;
      }
      if (b >= '0' && b <= '9') {
        if (number < 1000) number = number * 10 + (b - '0');
      } else {
        report(d, msg::kBadChangeSequence);
      }
    }
    if (closed && number == 1) cs.charset = CharSet::Ansel;
    if (closed && number == 2) cs.charset = CharSet::Ascii;
  } else if (b == 'D' && d.line.match.pass1_take() == Pass1Take::Date) {
    // A date's calendar (@#DJULIAN@, @#DFRENCH R@): the date parser takes it.
    size_t n = 0;
    for (b = read_byte(d); b != '@' && b != kEndOfInput && b != kCarriageReturn; b = read_byte(d)) {
      if (n + 1 < sizeof cs.calendar) cs.calendar[n++] = static_cast<char>(b);
    }
    cs.calendar[n] = '\0';
    cs.calendar_line = d.line.line_number;
  } else {
    while (b != '@' && b != kEndOfInput && b != kCarriageReturn) b = read_byte(d);
    report(d, msg::kUnknownEscape);
  }
  // A sequence never runs past its line: the line end stays the line's end.
  if (b == kCarriageReturn) cs.current = kCarriageReturn;
}

}  // namespace decoder
