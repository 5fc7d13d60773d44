// The header and the submitter: HEAD with DEST, FILE and CHAR, the trailer,
// and SUBM with ADDR, STAL, COMM and PHON. Nothing of them is stored but the
// input's character set (and, through NUMB under FILE, the file number):
// they are echoed on the console as they come. A SUBM line under a source
// names a person that the source's footnote refers to.
#include <cstring>
#include <string>

#include "decoder/coders/name_coder.h"
#include "decoder/header_scan.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/footnote.h"
#include "decoder/tags/tag_table.h"
#include "decoder/xref.h"

namespace decoder {
namespace {

constexpr unsigned kCharsetNameMax = 9;  // "MACINTOSH"

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

struct CharsetName {
  const char* name;
  CharSet charset;
};
// ANSEL is known but changes nothing: the set may have been switched by a
// change sequence, which the header does not undo.
constexpr CharsetName kCharsetNames[] = {
    {"IBMPC", CharSet::Ibmpc},
    {"ASCII", CharSet::Ascii},
    {"MACINTOSH", CharSet::Macintosh},
};

// The set a CHAR value names, old or new; false when it names none.
bool charset_named(const std::string& name, CharSet* set) {
  *set = new_charset_named(name.data(), name.size());
  if (*set != CharSet::Ansel) return true;
  for (const CharsetName& known : kCharsetNames) {
    if (name == known.name) {
      *set = known.charset;
      return true;
    }
  }
  return false;
}

// Reads the value's first nine characters, and one more that is dropped.
// "IBM WINDOWS" is the one name longer than nine: when the value is exactly
// that, its last two characters are read too and the whole name is given.
std::string read_charset_name(Decoder& d) {
  std::string name;
  uint16_t dropped = kNoChar;
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    if (name.size() == kCharsetNameMax) {
      dropped = c;
      break;
    }
    name.push_back(c == kLiteralAt ? '@' : static_cast<char>(c));
  }
  // Any other value leaves the reader where it was, so that its rest is
  // reported as before: the look at the 'S' and the line end behind it
  // reads nothing that the next read would not.
  if (name == "IBM WINDO" && dropped == 'W' && d.chars.current == kNoChar &&
      d.chars.lookahead == 'S' && read_char(d, CharMode::Peek) == 'S' &&
      is_line_end(d.chars.lookahead)) {
    read_char(d, CharMode::InLine);
    name = "IBM WINDOWS";
  }
  return name;
}

// A submitter under a source: the individual it names (by pointer, by the
// line's own identifier, or a new one with the value as its name).
uint16_t source_submitter(Decoder& d) {
  if (value_is_pointer(d)) {
    const uint16_t found = find_xref(d, XrefKind::Indi, XrefKind::None, read_pointer(d));
    if (found != kNoRecord) return found;
  }
  uint16_t subject = kNoRecord;
  if (d.line.xref[0] != '\0') subject = find_xref(d, XrefKind::Indi, XrefKind::None, d.line.xref);
  if (subject == kNoRecord) subject = new_subject(d);
  coders::code_name(d.coder_host, d.store, subject_ptr(d, subject));
  return subject;
}

// ADDR, STAL and COMM: an item of the submitter, which CONT lines continue.
void submitter_item(Decoder& d, const char* label) {
  if (!parent_is(d, ContextKind::Submitter)) return;
  d.pending.kind = ContextKind::SubmitterItem;
  echo_value(d, label);
}

}  // namespace

void handle_head(Decoder& d) {
  d.pending.kind = ContextKind::Header;
  if (d.line.level != 0) report(d, msg::kHeaderNotAtLevelZero);
  if (d.line.line_number != 1) report(d, msg::kHeaderNotFirst);
  expect_no_value(d);
}

// The line reader ends every pass at the trailer, so this runs only for a
// line that reaches the dispatch in some other way.
void handle_trlr(Decoder& d) { expect_no_value(d); }

void handle_dest(Decoder& d) {
  if (!parent_is(d, ContextKind::Header)) return;
  echo_value(d, "Destination is ");
}

void handle_file(Decoder& d) {
  if (!parent_is(d, ContextKind::Header)) return;
  // A NUMB line below gives the database its file number.
  d.pending.kind = ContextKind::HeaderFile;
  echo_value(d, "File: ");
}

void handle_char(Decoder& d) {
  if (!parent_is(d, ContextKind::Header)) return;
  const std::string name = read_charset_name(d);
  if (name == "ANSEL") return;
  CharSet set;
  if (!charset_named(name, &set)) {
    report(d, msg::kUnsupportedCharset, name.c_str());
    return;
  }
  // An input that is UTF-8 by its form stays UTF-8. The sets the old dialect
  // lacks were in force from the first line on (header_scan.h); an old set
  // is from the next character converted on. The text-file pass starts with
  // it too, as it does not run this handler.
  if (d.charset_fixed) return;
  d.chars.charset = set;
  d.declared_charset = set;
}

namespace {

// A GEDC line under the header, or a VERS or FORM line under it (one below
// FORM included), is read away; any other is an unknown tag, as it was
// before gedimp knew these lines.
void take_header_gedcom_line(Decoder& d, ContextKind parent_wanted) {
  if (parent_entry(d).kind != parent_wanted) {
    report(d, msg::kUnidentifiedTag, d.line.tag);
    skip_rest_of_line(d);
    return;
  }
  // FORM has a VERS of its own in some versions: it keeps the kind.
  d.pending.kind = ContextKind::HeaderGedcom;
  skip_rest_of_line(d);
}

}  // namespace

void handle_gedc(Decoder& d) { take_header_gedcom_line(d, ContextKind::Header); }
void handle_vers(Decoder& d) { take_header_gedcom_line(d, ContextKind::HeaderGedcom); }

void handle_subm(Decoder& d) {
  d.pending.record = 0;
  d.pending.kind = ContextKind::Submitter;
  if (d.line.level == 0) {
    echo_value(d, "Submitter is: ");
    return;
  }
  if (!parent_is(d, ContextKind::Source)) return;
  const uint16_t footnote = parent_entry(d).record;
  const uint16_t subject = source_submitter(d);
  d.pending.kind = ContextKind::Individual;
  d.pending.record = subject;
  add_footnote_reference(d, footnote, subject, msg::kSubmitterReferenceTooLong);
}

void handle_addr(Decoder& d) { submitter_item(d, "  Addr: "); }
void handle_stal(Decoder& d) { submitter_item(d, "  Stake: "); }
void handle_comm(Decoder& d) { submitter_item(d, "  Comment: "); }

void handle_phon(Decoder& d) {
  if (!parent_is(d, ContextKind::Submitter)) return;
  echo_value(d, "  Phone: ");
}

}  // namespace decoder
