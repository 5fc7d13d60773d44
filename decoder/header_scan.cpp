// The header look-ahead: a few lines parsed straight from the bytes, with no
// messages and without the line reader, whose state (the line number, the
// last level) belongs to the passes.
#include "decoder/header_scan.h"

#include <cstring>
#include <string>

#include "decoder/context.h"
#include "decoder/tags/tag_table.h"
#include "platform/files.h"

namespace decoder {
namespace {

struct ScannedLine {
  unsigned level = 0;
  std::string tag;
  std::string value;
};

bool is_line_end(unsigned char b) { return b == '\r' || b == '\n'; }

// One line's level, tag and value (after the one blank behind the tag).
ScannedLine parse_line(const unsigned char* p, size_t n) {
  ScannedLine line;
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  while (i < n && p[i] >= '0' && p[i] <= '9' && line.level < 100) {
    line.level = line.level * 10 + (p[i++] - '0');
  }
  while (i < n && p[i] == ' ') ++i;
  if (i < n && p[i] == '@') {  // an identifier
    for (++i; i < n && p[i] != '@'; ++i) {
    }
    ++i;
    while (i < n && p[i] == ' ') ++i;
  }
  while (i < n && p[i] > ' ') line.tag.push_back(static_cast<char>(p[i++]));
  if (i < n && p[i] == ' ') ++i;
  if (i < n) line.value.assign(reinterpret_cast<const char*>(p + i), n - i);
  return line;
}

// Between the level and the tag the reader passes over blanks and every
// byte that is no printable character, as it does over the digits that
// extend the level.
bool passed_over_after_level(unsigned char b) {
  return (b >= '0' && b <= '9') || b == ' ' || b >= 0x7F || (b < ' ' && !is_line_end(b));
}

}  // namespace

CharSet new_charset_named(const char* value, size_t length) {
  struct Name {
    const char* name;
    CharSet charset;
  };
  static constexpr Name kNames[] = {
      {"UTF-8", CharSet::Utf8},
      {"UNICODE", CharSet::Utf8},  // UTF-16, which reaches the reader as UTF-8
      {"ANSI", CharSet::Windows1252},
      {"IBM WINDOWS", CharSet::Windows1252},
  };
  for (const Name& n : kNames) {
    if (std::strlen(n.name) == length && std::memcmp(n.name, value, length) == 0) return n.charset;
  }
  return CharSet::Ansel;
}

bool begins_with_gedcom_line(const unsigned char* p, size_t n, bool whole) {
  size_t i = 0;
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
  while (i < n && p[i] <= ' ') ++i;  // empty lines, and blanks before the level
  if (i == n) return !whole;
  if (p[i] < '0' || p[i] > '9') return false;
  while (i < n && passed_over_after_level(p[i])) ++i;
  if (i < n && p[i] == '@') {
    for (++i; i < n && p[i] != '@' && !is_line_end(p[i]); ++i) {
    }
    if (i < n && p[i] == '@') ++i;
    while (i < n && !is_line_end(p[i]) && (p[i] <= ' ' || p[i] >= 0x7F)) ++i;
  }
  if (i == n) return !whole;
  return p[i] > ' ' && p[i] < 0x7F && p[i] != '@';  // the tag's first character
}

HeaderFacts scan_header(const unsigned char* p, size_t n, bool whole) {
  HeaderFacts facts;
  size_t i = 0;
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    facts.utf8_mark = true;
    i = 3;
  }
  bool first = true;
  bool in_gedc = false;
  while (i < n) {
    size_t end = i;
    while (end < n && !is_line_end(p[end])) ++end;
    if (end == n && !whole) break;  // cut by the end of the bytes looked at
    const ScannedLine line = parse_line(p + i, end - i);
    i = end;
    while (i < n && is_line_end(p[i])) ++i;
    if (line.tag.empty()) continue;
    // The whole tag, as long as it is: a longer tag (HEADER) has no role.
    const LineRole role = match_tag(line.tag.c_str()).line_role();
    if (first) {
      if (line.level != 0 || role != LineRole::Head) break;
      first = false;
      continue;
    }
    if (line.level == 0) break;  // the end of the header record
    if (line.level == 1) {
      in_gedc = role == LineRole::Gedcom;
      if (role == LineRole::CharSet) {
        facts.named = new_charset_named(line.value.data(), line.value.size());
      }
    } else if (line.level == 2 && in_gedc && role == LineRole::Version) {
      if (!line.value.empty() && line.value[0] == '7') facts.gedcom7 = true;
      if (line.value.compare(0, 3, "5.5") == 0) facts.gedcom55 = true;
    }
  }
  return facts;
}

bool choose_start_charset(Decoder& d) {
  InputState& in = d.input;
  std::string top;
  int b;
  while (top.size() < kHeaderScanBytes && (b = in.file.get()) >= 0) {
    top.push_back(static_cast<char>(b));
  }
  const bool whole = top.size() < kHeaderScanBytes;
  const HeaderFacts facts =
      scan_header(reinterpret_cast<const unsigned char*>(top.data()), top.size(), whole);
  CharSet start = facts.named;
  d.charset_fixed = in.utf16 || facts.utf8_mark || facts.gedcom7;
  if (d.charset_fixed) start = CharSet::Utf8;
  d.gedcom55 = facts.gedcom55;
  d.chars.start_charset = start;
  d.chars.charset = start;
  d.declared_charset = start;
  // A read error tells nothing about the input (it counts as its end, as
  // always), except that a directory cannot be read at all.
  in.begins_as_gedcom =
      in.file.failed() ? !platform::is_directory(platform::resolve_name(in.name))
                       : begins_with_gedcom_line(reinterpret_cast<const unsigned char*>(top.data()),
                                                 top.size(), whole);
  return in.file.rewind();
}

}  // namespace decoder
