#include "roundtrip_e2e_util.h"

#include <algorithm>
#include <cstdint>

#include "tests/support/accent_letters.h"

namespace e2e {
namespace {

// What the round trip leaves of the code page 437 characters 0x80 to 0xAD
// that are no letters of the database: gedexp writes them in ANSEL as a
// plain letter, a letter under a mark (0xF6, underscore) or a single ANSEL
// byte, and gedimp reads that as it reads every ANSEL character: the
// underscored letter as its letter, the pound sign and the inverted marks
// as '?' (with message 506). The letters of the database come back as
// themselves; characters from 0xAE on have no ANSEL form and are dropped.
struct LeftOf {
  uint8_t cp437;
  const char* left;
};
// clang-format off
constexpr LeftOf kNoLetterLeft[] = {
    {0x8E, "A"}, {0x90, "E"}, {0x99, "O"}, {0x9A, "U"}, {0x9B, "c"}, {0x9C, "?"},
    {0x9D, "y"}, {0x9E, "p"}, {0x9F, "f"}, {0xA6, "a"}, {0xA7, "o"},
    {0xA8, "?"}, {0xA9, "+"}, {0xAA, "+"}, {0xAB, "/"}, {0xAC, "/"}, {0xAD, "?"},
};
// clang-format on

// A character of an external text file as the second database's text file
// holds it: '@' (gedexp doubles it, the reader makes the pair one '@') and
// 0x7F (written as a doubled '@') both come back as '@'.
std::string round_trip_char(char ch) {
  const uint8_t c = static_cast<uint8_t>(ch);
  if (c == 0x7F) return "@";
  if (c < 0x80 || test_support::accent_letter_by_cp437(c) != nullptr) return std::string(1, ch);
  for (const LeftOf& l : kNoLetterLeft) {
    if (l.cp437 == c) return l.left;
  }
  return "";
}

}  // namespace

std::vector<GedLine> parse_gedcom(const std::string& bytes) {
  std::vector<GedLine> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(pos, end - pos);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    pos = end + 1;
    if (text.empty()) continue;
    GedLine l;
    l.text = text;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;  // the indented format
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      l.level = l.level * 10 + (text[i++] - '0');
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '@') {
      size_t close = text.find('@', i + 1);
      if (close == std::string::npos) close = text.size() - 1;
      l.xref = text.substr(i, close + 1 - i);
      i = close + 1;
      while (i < text.size() && text[i] == ' ') ++i;
    }
    size_t tag_end = text.find(' ', i);
    if (tag_end == std::string::npos) tag_end = text.size();
    l.tag = text.substr(i, tag_end - i);
    if (tag_end < text.size()) l.value = text.substr(tag_end + 1);
    lines.push_back(l);
  }
  return lines;
}

std::vector<std::vector<GedLine>> gedcom_records(const std::vector<GedLine>& lines) {
  std::vector<std::vector<GedLine>> records;
  for (const GedLine& l : lines) {
    if (l.level == 0 || records.empty()) records.emplace_back();
    records.back().push_back(l);
  }
  return records;
}

std::vector<std::string> value_words(const std::string& value) {
  std::vector<std::string> t;
  size_t pos = 0;
  while (pos < value.size()) {
    size_t end = value.find(' ', pos);
    if (end == std::string::npos) end = value.size();
    if (end > pos) t.push_back(value.substr(pos, end - pos));
    pos = end + 1;
  }
  return t;
}

std::string join_texts(std::vector<std::string> items, bool sort) {
  if (sort) std::sort(items.begin(), items.end());
  std::string t;
  for (const std::string& i : items) t += (t.empty() ? "" : "|") + i;
  return t;
}

std::string round_trip_text_file(const std::string& bytes) {
  // The encoder reads the file in text mode: CR LF is one line feed, Ctrl-Z
  // ends it; bytes below 0x20 are dropped from a line.
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1A') break;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  std::string out;
  unsigned count = 0;  // lines written for the current paragraph
  bool previous_at_limit = false;
  size_t pos = 0;
  while (pos < text.size()) {
    std::string line;
    bool line_feed = false, at_limit = false;
    while (pos < text.size()) {
      char c = text[pos++];
      if (c == '\n') {
        line_feed = true;
        break;
      }
      if (static_cast<uint8_t>(c) < 0x20) continue;
      line += c;
      if (line.size() == 80) {
        at_limit = true;
        break;
      }
    }
    if (line.empty()) {
      if (line_feed && !previous_at_limit) count = 0;  // a new paragraph
    } else if (line[0] != '.') {
      if (count == 0 && !out.empty()) out += "\r\n";  // the decoder's empty line before a text
      for (char c : line) out += round_trip_char(c);
      out += "\r\n";
      ++count;
    }
    previous_at_limit = at_limit;
  }
  return out;
}

bool read_example(const std::string& path, std::string* bytes) {
  if (file_exists(path)) {
    *bytes = read_file(path);
    return true;
  }
  if (!file_exists(path + ".gz")) return false;
  int status = 0;
  *bytes = shell_output("gzip -dc " + shell_quote(path + ".gz"), &status);
  return status == 0 && !bytes->empty();
}

RoundTrip::RoundTrip(const std::string& base, const std::string& gedcom) : name(base) {
  scratch.dir("one");
  scratch.dir("two");
  scratch.dir("three");
  write_file(scratch.at("one/" + name + ".GED"), gedcom);
}

bool RoundTrip::run() {
  const std::string& cwd = scratch.path();
  struct Step {
    Result* result;
    std::string exe;
    std::vector<std::string> args;
    std::string output;
  } steps[] = {
      {&import1, gedimp_path(), {"one/" + name}, "one/" + name + ".EDB"},
      {&export1, gedexp_path(), {"one/" + name, "two/" + name}, "two/" + name + ".GED"},
      {&import2, gedimp_path(), {"two/" + name}, "two/" + name + ".EDB"},
      {&export2, gedexp_path(), {"two/" + name, "three/" + name}, "three/" + name + ".GED"},
  };
  for (Step& step : steps) {
    if (step.exe == gedexp_path()) {
      step.args.insert(step.args.end(), export_options.begin(), export_options.end());
    }
    *step.result = e2e::run(step.exe, step.args, cwd);
    if (step.result->exit_code != 0 || !file_exists(scratch.at(step.output))) {
      error = step.exe + " " + step.args[0] + " ended with " +
              std::to_string(step.result->exit_code) + "\n" + step.result->out + step.result->err;
      return false;
    }
  }
  ged1 = read_file(scratch.at("two/" + name + ".GED"));
  ged2 = read_file(scratch.at("three/" + name + ".GED"));
  return db1.load(scratch.at("one/" + name + ".EDB"), &error) &&
         db2.load(scratch.at("two/" + name + ".EDB"), &error);
}

}  // namespace e2e
