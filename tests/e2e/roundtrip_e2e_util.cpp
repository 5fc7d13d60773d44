#include "roundtrip_e2e_util.h"

#include <algorithm>
#include <cstdint>

#include "recstore/accents.h"

namespace e2e {
namespace {

// gedexp's ANSEL bytes for the code page 437 characters 0x80 to 0xAD (one or
// two bytes: a nonspacing diacritic, then the base letter); the characters
// from 0xAE up have none and are dropped.
constexpr const char* kAnselOut[0xAE - 0x80] = {
    "\xF0\x43", "\xE8\x75", "\xE2\x65", "\xE3\x61", "\xE8\x61", "\xE1\x61", "\xEA\x61", "\xF0\x63",
    "\xE3\x65", "\xE8\x65", "\xE1\x65", "\xE8\x69", "\xE3\x69", "\xE1\x69", "\xE8\x41", "\xEA\x41",
    "\xE2\x45", "\xB5",     "\xA5",     "\xE3\x6F", "\xE8\x6F", "\xE1\x6F", "\xE3\x75", "\xE1\x75",
    "\xE8\x79", "\xE8\x4F", "\xE8\x55", "c",        "\xB9",     "y",        "p",        "f",
    "\xE2\x61", "\xE2\x69", "\xE2\x6F", "\xE2\x75", "\xE4\x6E", "\xE4\x4E", "\xF6\x61", "\xF6\x6F",
    "\xC5",     "+",        "+",        "/",        "/",        "\xC6"};

// How gedimp reads ANSEL bytes into a text file: a diacritic from 0xE1 to
// 0xF0 takes the next character with it and gives its accented letter, or
// that letter alone; 0xA5 and 0xB5 are the two single-byte letters; the
// accented letters are written in code page 437, 0x7F (a doubled '@') as '@',
// every other byte as it is.
std::string from_ansel_to_text_file(const std::string& ansel) {
  std::string out;
  for (size_t i = 0; i < ansel.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(ansel[i]);
    if (b == 0x7F) {
      out += '@';
    } else if (b >= 0xE1 && b <= 0xF0 && i + 1 < ansel.size()) {
      uint8_t base = static_cast<uint8_t>(ansel[++i]);
      uint8_t code = 0;
      for (const recstore::AccentRow& row : recstore::kAccentTable) {
        if (row.ansel_mark == b && row.ansel_base == base) code = row.code;
      }
      out +=
          code != 0 ? static_cast<char>(recstore::accent_to_cp437(code)) : static_cast<char>(base);
    } else if (b == 0xA5) {
      out += static_cast<char>(recstore::accent_to_cp437(6));
    } else if (b == 0xB5) {
      out += static_cast<char>(recstore::accent_to_cp437(5));
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

// The ANSEL bytes of a written value as gedimp's reader delivers them: a
// doubled '@' is one 0x7F.
std::string undouble_at(const std::string& ansel) {
  std::string out;
  for (size_t i = 0; i < ansel.size(); ++i) {
    if (ansel[i] == '@' && i + 1 < ansel.size() && ansel[i + 1] == '@') {
      out += '\x7F';
      ++i;
    } else {
      out += ansel[i];
    }
  }
  return out;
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

std::string to_ansel(const std::string& cp437) {
  std::string out;
  for (char ch : cp437) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c == '@' || c == 0x7F) {
      out += "@@";
    } else if (c < 0x80) {
      out += ch;
    } else if (c < 0xAE) {
      out += kAnselOut[c - 0x80];
    }
  }
  return out;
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
      out += from_ansel_to_text_file(undouble_at(to_ansel(line))) + "\r\n";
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
