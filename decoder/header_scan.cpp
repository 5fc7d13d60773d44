// The header look-ahead: a few lines parsed straight from the bytes, with no
// messages and without the line reader, whose state (the line number, the
// last level) belongs to the passes.
#include "decoder/header_scan.h"

#include <cstring>
#include <string>

#include "decoder/context.h"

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
    if (first) {
      if (line.level != 0 || line.tag != "HEAD") break;
      first = false;
      continue;
    }
    if (line.level == 0) break;  // the end of the header record
    if (line.level == 1) {
      in_gedc = line.tag == "GEDC";
      if (line.tag == "CHAR") facts.named = new_charset_named(line.value.data(), line.value.size());
    } else if (line.level == 2 && in_gedc && line.tag == "VERS") {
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
  return in.file.rewind();
}

}  // namespace decoder
