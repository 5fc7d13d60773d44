// Whole runs of gedimp and gedexp with platform calls made to fail (the
// allocator's, the file layer's and the expanded memory manager's
// mappings): every call of the clean run in turn, first that call alone,
// then that call and every one after it. Each such run either stops with
// one of the programs' texts and its exit code, leaving only beginnings of
// the clean run's console and files, or ends normally with exactly the
// clean run's console and files; the one way a normal end may differ is the
// decoder's message 204, after which only that line's text is missing from
// its text file. None crashes, and every heap block and expanded memory
// handle comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "inprocess_util.h"
#include "platform/ems.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace {

using fault_test::Outcome;
using fault_test::WorkDir;
using test_support::ends_with;

const char kFamily[] =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 12 MAR 1850\n2 PLAC Salem, Essex\n"
    "2 SOUR @S1@\n1 NOTE A note of John\n2 CONT and more\n"
    "0 @I2@ INDI\n1 NAME Mary /Brown/\n1 SOUR a source text\n"
    "0 @I3@ INDI\n1 NAME Tom /Smith/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1875\n"
    "0 @S1@ SOUR Register of the parish 12\n1 TEXT page 3\n"
    "0 TRLR\n";

// The lines of kFamily whose values go to the text files, with the bytes
// each gives its file.
struct TextLine {
  unsigned line;
  const char* file;
  const char* bytes;
};
const TextLine kTextLines[] = {
    {9, "FAR00001.TXT", "A note of John\r\n"},
    {10, "FAR00001.TXT", "and more\r\n"},
    {13, "FAR00002.SRC", "a source text\r\n"},
};

using Files = std::map<std::string, std::string>;

// A run and every file it left (inputs included), by name.
struct Ran {
  Outcome outcome;
  Files files;
};

Files files_in(const WorkDir& dir) {
  Files all;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "LEXICON.OVL") all[name] = dir.read(name);
  }
  return all;
}

bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// What makes a run other than the clean one ("" when it is the same).
std::string differences(const Ran& r, const Ran& clean) {
  if (r.outcome.exit_code != clean.outcome.exit_code) {
    return "exit " + std::to_string(r.outcome.exit_code) + "\n" + r.outcome.out + r.outcome.err;
  }
  if (r.outcome.out != clean.outcome.out) return "console:\n" + r.outcome.out;
  if (r.outcome.err != clean.outcome.err) return "standard error:\n" + r.outcome.err;
  std::string differ;
  for (const auto& f : clean.files) {
    auto it = r.files.find(f.first);
    if (it == r.files.end() || it->second != f.second) differ += " " + f.first;
  }
  for (const auto& f : r.files) {
    if (clean.files.count(f.first) == 0) differ += " " + f.first + " (new)";
  }
  return differ.empty() ? "" : "files differ:" + differ;
}

// What a stopped run left must be as far as it came: each file a beginning
// of the clean run's file of that name ("" when so).
std::string only_beginnings(const Files& left, const Files& clean) {
  std::string wrong;
  for (const auto& f : left) {
    auto it = clean.find(f.first);
    if (it == clean.end()) {
      wrong += " " + f.first + " (new)";
    } else if (!starts_with(it->second, f.second)) {
      wrong += " " + f.first;
    }
  }
  return wrong.empty() ? "" : "not beginnings of the clean files:" + wrong;
}

// The stop texts a seam's failures may give, each with its exit codes.
using Stops = std::map<std::string, std::set<int>>;

std::string stop_verdict(const Stops& stops, const std::string& text, int code) {
  auto it = stops.find(text);
  if (it == stops.end()) return "a stop that this failure cannot give: \"" + text + "\"";
  if (it->second.count(code) == 0) return "\"" + text + "\" with exit " + std::to_string(code);
  return "";
}

// ---- gedimp

// The text of the decoder's fatal line (the last), without its line number.
std::string decoder_stop(const Outcome& r) {
  const std::string line = fault_test::last_line(r.out);
  const size_t at = line.find(": FATAL -- ");
  return at == std::string::npos ? "" : line.substr(at + 11);
}

// The console without its 204 lines; `lost` gets their line numbers with
// the file each names.
std::string without_message_204(const std::string& out, std::map<unsigned, std::string>* lost) {
  static const std::string kText = ": Msg: 204: Can't create/append ";
  std::string rest;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    end = end == std::string::npos ? out.size() : end + 1;
    const std::string line = out.substr(at, end - at);
    const size_t text = line.find(kText);
    if (text != std::string::npos && ends_with(line, " \n")) {
      const std::string name = line.substr(text + kText.size());
      (*lost)[static_cast<unsigned>(std::atoi(line.c_str()))] = name.substr(0, name.size() - 2);
    } else {
      rest += line;
    }
    at = end;
  }
  return rest;
}

// What is wrong with the files of a run that reported the `lost` lines
// with 204 ("" nothing): they must be the clean files without those lines'
// texts; a text file all of whose lines are lost is missing or empty.
std::string files_without_lost_texts(const Files& left, const Files& clean,
                                     const std::map<unsigned, std::string>& lost) {
  Files expected = clean;
  for (const TextLine& t : kTextLines) expected[t.file].clear();
  for (const TextLine& t : kTextLines) {
    auto it = lost.find(t.line);
    if (it == lost.end()) {
      expected[t.file] += t.bytes;
    } else if (it->second != t.file) {
      return "line " + std::to_string(t.line) + " reported for " + it->second;
    }
  }
  Files got = left;
  for (const TextLine& t : kTextLines) {
    if (expected.at(t.file).empty() && got.count(t.file) == 0) got[t.file] = "";
  }
  std::string differ;
  for (const auto& f : expected) {
    auto it = got.find(f.first);
    if (it == got.end() || it->second != f.second) differ += " " + f.first;
  }
  for (const auto& f : got) {
    if (expected.count(f.first) == 0) differ += " " + f.first + " (new)";
  }
  return differ.empty() ? "" : "files differ:" + differ;
}

const std::string kPartial = ".PARTIAL";

// What a stopped decoder run left in a directory that held `earlier` before
// it ("" when right). Each file is as it was, or a beginning of the clean
// run's file of that name; the database and the listing replace an earlier
// file only when complete. A file of the earlier run that the clean run
// removes (a text file of another tree) may be gone, and so may any earlier
// text file once the new database has replaced the earlier one: the run
// removes those it has not written yet. The temporary file of
// the database or the listing may stay only when `partials_may_stay` (every
// file call failed from some call on: neither its rename nor its removal
// could be made), holding a beginning of its target, whose earlier state
// is then kept.
std::string decoder_leftovers(const Files& left, const Files& clean, const Files& earlier,
                              bool partials_may_stay) {
  std::string wrong;
  for (const auto& f : left) {
    std::string name = f.first;
    const bool partial = ends_with(name, kPartial);
    if (partial) name.resize(name.size() - kPartial.size());
    auto before = earlier.find(name);
    auto it = clean.find(name);
    if (partial) {
      auto target = left.find(name);
      const bool target_kept = before == earlier.end()
                                   ? target == left.end()
                                   : target != left.end() && target->second == before->second;
      if (!partials_may_stay || it == clean.end() || !starts_with(it->second, f.second) ||
          !target_kept) {
        wrong += " " + f.first;
      }
    } else if (before != earlier.end() && f.second == before->second) {
      continue;
    } else if (it == clean.end()) {
      wrong += " " + f.first + " (new)";
    } else if (before != earlier.end() && (ends_with(name, ".EDB") || ends_with(name, ".CRF"))) {
      if (f.second != it->second) wrong += " " + f.first + " (not whole)";
    } else if (!starts_with(it->second, f.second)) {
      wrong += " " + f.first;
    }
  }
  const auto database = [](const Files& files) {
    auto it = files.find("FAMILY.EDB");
    return it == files.end() ? std::string() : it->second;
  };
  const bool database_replaced = !database(earlier).empty() &&
                                 database(earlier) != database(clean) &&
                                 database(left) == database(clean);
  for (const auto& f : earlier) {
    const bool text = ends_with(f.first, ".TXT") || ends_with(f.first, ".SRC");
    if (left.count(f.first) == 0 && clean.count(f.first) != 0 && !(text && database_replaced)) {
      wrong += " " + f.first + " (gone)";
    }
  }
  return wrong.empty() ? "" : "not what a stopped run may leave:" + wrong;
}

// A decoder run that met a failure: a stop from `stops` (or, when
// `key_waits`, the abort at a volume prompt that no key answers), or the
// clean run; with `messages_204` a normal end may also lose the texts of
// the lines that it reports with 204. `earlier`: the files the directory
// held before the run; `partials_may_stay` as for decoder_leftovers.
std::string judge_decoder(const Ran& r, const Ran& clean, const Stops& stops, bool messages_204,
                          bool key_waits, const Files& earlier = {},
                          bool partials_may_stay = false) {
  std::map<unsigned, std::string> lost;
  const std::string out = messages_204 ? without_message_204(r.outcome.out, &lost) : r.outcome.out;
  const int code = r.outcome.exit_code;
  if (code == 0) {
    if (lost.empty()) return differences(r, clean);
    if (out != clean.outcome.out) return "console, without its 204 lines:\n" + out;
    if (r.outcome.err != clean.outcome.err) return "standard error:\n" + r.outcome.err;
    return files_without_lost_texts(r.files, clean.files, lost);
  }
  std::string verdict;
  if (code == 2 && key_waits) {
    if (!ends_with(r.outcome.err, "diskette and press any key...\n\nAborted by user")) {
      return "exit 2 without a volume prompt and the abort:\n" + r.outcome.err;
    }
    if (!starts_with(clean.outcome.out, out)) return "console is no beginning of the clean one";
  } else {
    verdict = stop_verdict(stops, decoder_stop(r.outcome), code);
    if (!verdict.empty()) return verdict + "\n" + r.outcome.out;
    const std::string before = out.substr(0, out.size() - fault_test::last_line(out).size() - 1);
    if (!starts_with(clean.outcome.out, before)) {
      return "console before the stop is no beginning of the clean one:\n" + out;
    }
    if (r.outcome.err != "") return "standard error:\n" + r.outcome.err;
  }
  return decoder_leftovers(r.files, clean.files, earlier, partials_may_stay);
}

const Stops kDecoderMemoryStops = {
    // A record that cannot be added: severity 10 for individuals, 4 for
    // the other kinds.
    {"insufficient memory ", {4, 10}},
    {"No memory for cross-references near table ", {10}},
    {"No memory for cross-references far table ", {10}},
    {"No memory for family table ", {10}},
    {"No memory for level table ", {10}},
    {"No memory for source counters ", {10}},
    {"No memory for text list ", {10}},
};

// "Can't create" is also a rename onto the database or the listing that
// fails.
const Stops kDecoderFileStops = {
    {"Can't open FAMILY.GED ", {4}},
    {"Can't open FAMILY.EDB ", {4}},
    {"write error ", {4}},
    {"Can't create FAMILY.EDB ", {4}},
    {"Can't create FAMILY.CRF ", {4}},
    {"missing or bad LEXICON.OVL ", {4}},
};

// A mapping that the manager refuses for lack of pages (status 0x88): the
// record store's code 15 where the stop names the store's error, and the
// accessors' own texts elsewhere (a Footnote that cannot be reached is
// always "Can't get footnote pointer").
const Stops kDecoderMappingStops = {
    {"out of expanded memory pages ", {4, 10}},
    {"Can't get footnote pointer ", {4}},
};

// ---- gedexp

// The encoder's fatal text, from "\nFatal -- %s\n\n" at the end.
std::string encoder_stop(const Outcome& r) {
  const size_t at = r.out.rfind("\nFatal -- ");
  if (at == std::string::npos || !ends_with(r.out, "\n\n")) return "";
  return r.out.substr(at + 10, r.out.size() - at - 12);
}

const char kDiskMessage[] = "\n`.GED' Disk is full. Insert `.G00' disk and press any key.\n";

// The lines of a text, each with its line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// A GEDCOM line's level, identifier and tag ("1 NAME", "0 @S2@ SOUR"), and
// its value without the line end.
void split_line(const std::string& line, std::string* head, std::string* value) {
  size_t tag = line.find(' ');
  if (tag != std::string::npos && line.compare(tag + 1, 1, "@") == 0) tag = line.find(' ', tag + 1);
  const size_t end = tag == std::string::npos ? std::string::npos : line.find(' ', tag + 1);
  *head = line.substr(0, end);
  *value = end == std::string::npos ? "" : line.substr(end + 1);
  while (!value->empty() && (value->back() == '\n' || value->back() == '\r')) value->pop_back();
}

std::string without_blanks(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept.push_back(c);
  }
  return kept;
}

// True when `got` is the clean `line` with some of the chunk texts it is
// made of empty: a name word, a place part, a footnote word. The line keeps
// its level, identifier and tag; what is left of its value is the clean
// value with characters taken out.
bool lost_chunk_texts(const std::string& got, const std::string& line) {
  std::string got_head, got_value, head, value;
  split_line(got, &got_head, &got_value);
  split_line(line, &head, &value);
  if (got_head != head || got_value == value) return false;
  const std::string tag = head.substr(head.rfind(' ') + 1);
  if (tag != "NAME" && tag != "PLAC" && tag != "SOUR" && tag != "TEXT") return false;
  const std::string left = without_blanks(got_value), all = without_blanks(value);
  size_t at = 0;
  for (char c : left) {
    at = all.find(c, at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return left.size() < all.size();
}

// The tag of a GEDCOM line.
std::string tag_of(const std::string& line) {
  std::string head, value;
  split_line(line, &head, &value);
  return head.substr(head.rfind(' ') + 1);
}

// What is wrong with a run's GEDCOM output ("" nothing): whole lines, the
// clean output's first lines (all of them when `whole`), each as it is
// there or, when `may_lose`, with chunk texts lost, at most `most_changed`
// of them. A name all of whose words are lost is no NAME line at all.
std::string gedcom_verdict(const std::string& got, const std::string& clean, bool whole,
                           bool may_lose, size_t most_changed) {
  if (!got.empty() && !ends_with(got, "\r\n")) return "OUT.GED ends inside a line";
  const std::vector<std::string> g = lines_of(got), c = lines_of(clean);
  size_t changed = 0, i = 0, k = 0;
  while (i < g.size() && k < c.size()) {
    if (g[i] == c[k]) {
      ++i, ++k;
    } else if (may_lose && lost_chunk_texts(g[i], c[k])) {
      ++i, ++k, ++changed;
    } else if (may_lose && tag_of(c[k]) == "NAME") {
      ++k, ++changed;
    } else {
      return "OUT.GED: " + g[i] + "instead of " + c[k];
    }
  }
  if (i < g.size()) return "OUT.GED goes on after the clean output: " + g[i];
  if (whole && k < c.size()) return "OUT.GED ends before " + c[k];
  if (changed > most_changed) return "OUT.GED: " + std::to_string(changed) + " lines changed";
  return "";
}

// What an encoder run that met a failure may come to besides the clean run.
struct EncoderRules {
  Stops stops;
  // Other runs that a normal end may be: a text file that cannot be opened
  // or read gives nothing, as one that is not there.
  std::vector<Ran> also;
  // A name word, place part or footnote word whose chunk cannot be reached
  // comes out empty: the line stays with less of its text (one line for one
  // failure).
  bool texts_may_empty = false;
};

// An encoder run that met a failure: the clean run or one that `rules`
// allow; a stop from them; or (a write that fails is a full disk) the disk
// message and the abort when no key comes. The console before a stop is the
// clean one's beginning, and the output is whole lines of the clean output.
std::string judge_encoder(const Ran& r, const Ran& clean, const EncoderRules& rules, bool persist) {
  const Outcome& o = r.outcome;
  const size_t most_changed = persist ? std::string::npos : 1;
  Files others = r.files, clean_others = clean.files;
  const std::string gedcom = others["OUT.GED"], clean_gedcom = clean_others["OUT.GED"];
  others.erase("OUT.GED");
  clean_others.erase("OUT.GED");
  if (o.exit_code == 0) {
    const std::string verdict = differences(r, clean);
    if (verdict.empty()) return "";
    for (const Ran& also : rules.also) {
      if (differences(r, also).empty()) return "";
    }
    if (!rules.texts_may_empty) return verdict;
    if (o.out != clean.outcome.out || o.err != clean.outcome.err || others != clean_others) {
      return verdict;
    }
    return gedcom_verdict(gedcom, clean_gedcom, true, true, most_changed);
  }
  std::string before;
  if (o.exit_code == 2) {
    if (o.err != "\nAborted by user\n") return "exit 2 without the abort: " + o.err;
    if (!ends_with(o.out, kDiskMessage)) return "exit 2 without the disk message:\n" + o.out;
    before = o.out.substr(0, o.out.size() - (sizeof kDiskMessage - 1));
  } else {
    const std::string text = encoder_stop(o);
    const std::string verdict = stop_verdict(rules.stops, text, o.exit_code);
    if (!verdict.empty()) return verdict + "\n" + o.out;
    before = o.out.substr(0, o.out.size() - text.size() - 12);
    if (o.err != "") return "standard error:\n" + o.err;
  }
  if (!starts_with(clean.outcome.out, before)) {
    return "console before the stop is no beginning of the clean one:\n" + o.out;
  }
  const std::string verdict = only_beginnings(others, clean_others);
  if (!verdict.empty()) return verdict;
  return gedcom_verdict(gedcom, clean_gedcom, false, rules.texts_may_empty, most_changed);
}

const Stops kEncoderMemoryStops = {
    {"insufficient memory", {4}},
    {"No memory for family array", {4}},
    {"No memory for external file", {4}},
};

const Stops kEncoderFileStops = {
    {"missing or bad LEXICON.OVL", {4}},
    {"Can't open input file.", {4}},
    {"Can't open output file.", {4}},
    {"seek error", {4}},
    {"unexpected EOF", {4}},
};

// As for the decoder: the store's code for status 0x88, or the footnote
// accessor's text.
const Stops kEncoderMappingStops = {
    {"out of expanded memory pages", {4}},
    {"Can't get footnote pointer", {4}},
};

// With a key at each of the first kKeys key waits and none after them: a
// write that fails once is a full disk that the user changes, so the run
// goes on on the next volume, the volumes together are the clean output
// and the console is the clean one with the disk message and its 34 blanks
// put in. When every call fails from the write on, the next volume cannot
// be written either: the retry message after each key, then the abort.
constexpr int kKeys = 2;

std::string judge_with_keys(const Ran& r, const Ran& clean, const EncoderRules& rules,
                            bool persist) {
  const Outcome& o = r.outcome;
  const size_t message = o.out.find(kDiskMessage);
  if (message == std::string::npos) return judge_encoder(r, clean, rules, persist);
  const std::string before = o.out.substr(0, message);
  const std::string after = o.out.substr(message + sizeof kDiskMessage - 1);
  Files others = r.files, clean_others = clean.files;
  const std::string first = others["OUT.GED"], next = others["OUT.G00"];
  others.erase("OUT.GED");
  others.erase("OUT.G00");
  clean_others.erase("OUT.GED");
  if (others != clean_others) return "files other than the volumes differ";
  const std::string& whole = clean.files.at("OUT.GED");
  if (!first.empty() && !ends_with(first, "\r\n")) return "OUT.GED ends inside a line";
  if (!starts_with(whole, first)) return "OUT.GED is no beginning of the clean output";
  if (!starts_with(clean.outcome.out, before)) return "console before the disk message:\n" + o.out;
  if (o.exit_code == 0) {
    if (first + next != whole) return "the volumes together are not the clean output";
    const std::string blanks(34, ' ');
    if (!starts_with(after, blanks)) return "no blanks after the disk message:\n" + o.out;
    if (before + after.substr(blanks.size()) != clean.outcome.out) return "console:\n" + o.out;
    return o.err == clean.outcome.err ? "" : "standard error:\n" + o.err;
  }
  if (!persist || o.exit_code != 2) return "exit " + std::to_string(o.exit_code) + "\n" + o.out;
  std::string retries;
  for (int k = 0; k < kKeys; ++k) {
    retries += "Can't open or write to OUT.G00. Replace disk and press any key.\n";
  }
  if (after != retries) return "after the disk message:\n" + after;
  if (r.files.count("OUT.G00") != 0 && !next.empty()) return "OUT.G00 holds bytes";
  return o.err == "\nAborted by user\n" ? "" : "standard error:\n" + o.err;
}

// ---- gedexp over an output that exists

// What a run of "gedexp family" finds as FAMILY.GED: the user's own file.
const char kOldOutput[] = "0 HEAD \r\n0 TRLR \r\n";

// The texts of a rename that fails when the first volume is complete.
const Stops kRenameStops = {
    {"Can't rename FAMILY.GED to FAMILY.BAK", {4}},
    {"Can't rename FAMILY.GED.PARTIAL to FAMILY.GED", {4}},
};

// Whole lines that begin `whole`.
bool whole_lines_of(const std::string& got, const std::string& whole) {
  return (got.empty() || ends_with(got, "\r\n")) && starts_with(whole, got);
}

// A run over an existing FAMILY.GED that met a failure. A normal end is the
// clean run or one `rules` allow. Otherwise the old bytes are never lost:
// FAMILY.GED is as it was, or it was kept as FAMILY.BAK when a complete
// first volume took its place (a full disk); every output is whole lines
// of the clean output; the stop is one of the seam's or a failed rename, or
// the disk message without a key; the console before it is the clean one's
// beginning, with the line that names the .BAK before a disk message.
std::string judge_replacing(const Ran& r, const Ran& clean, const EncoderRules& rules) {
  const Outcome& o = r.outcome;
  if (o.exit_code == 0) {
    const std::string verdict = differences(r, clean);
    for (const Ran& also : rules.also) {
      if (differences(r, also).empty()) return "";
    }
    return verdict;
  }
  Files others = r.files, clean_others = clean.files;
  const std::string& whole = clean.files.at("FAMILY.GED");
  std::map<std::string, const std::string*> outputs;
  for (const char* name : {"FAMILY.GED", "FAMILY.BAK", "FAMILY.GED.PARTIAL"}) {
    auto it = r.files.find(name);
    outputs[name] = it == r.files.end() ? nullptr : &it->second;
    others.erase(name);
    clean_others.erase(name);
  }
  const std::string* ged = outputs["FAMILY.GED"];
  const std::string* bak = outputs["FAMILY.BAK"];
  const std::string* partial = outputs["FAMILY.GED.PARTIAL"];
  const bool kept_as_bak = bak != nullptr && *bak == kOldOutput;
  if (!(ged != nullptr && *ged == kOldOutput) && !kept_as_bak) return "the old file is lost";
  if (ged != nullptr && *ged != kOldOutput && !whole_lines_of(*ged, whole)) {
    return "FAMILY.GED is no beginning of the clean output";
  }
  if (partial != nullptr && !whole_lines_of(*partial, whole)) {
    return "FAMILY.GED.PARTIAL is no beginning of the clean output";
  }
  const std::string verdict = only_beginnings(others, clean_others);
  if (!verdict.empty()) return verdict;
  std::string before;
  if (o.exit_code == 2) {
    if (o.err != "\nAborted by user\n") return "exit 2 without the abort: " + o.err;
    if (!ends_with(o.out, kDiskMessage)) return "exit 2 without the disk message:\n" + o.out;
    before = o.out.substr(0, o.out.size() - (sizeof kDiskMessage - 1));
    const std::string kept = "\nOld FAMILY.GED kept as FAMILY.BAK";
    if (!ends_with(before, kept) || !kept_as_bak) return "no .BAK before the disk message";
    before.resize(before.size() - kept.size());
  } else {
    const std::string text = encoder_stop(o);
    const std::string from_seam = stop_verdict(rules.stops, text, o.exit_code);
    if (!from_seam.empty() && !stop_verdict(kRenameStops, text, o.exit_code).empty()) {
      return from_seam + "\n" + o.out;
    }
    before = o.out.substr(0, o.out.size() - text.size() - 12);
    if (o.err != "") return "standard error:\n" + o.err;
  }
  if (!starts_with(clean.outcome.out, before)) {
    return "console before the stop is no beginning of the clean one:\n" + o.out;
  }
  return "";
}

// ---- the seams and the sweep

// "exit 4: write error ", "exit 0", "exit 0 with 204" ...: how a run ended.
std::string outcome_kind(const Outcome& o) {
  std::string kind = "exit " + std::to_string(o.exit_code);
  if (o.exit_code == 0) {
    return o.out.find(": Msg: 204: ") == std::string::npos ? kind : kind + " with 204";
  }
  const std::string text = decoder_stop(o).empty() ? encoder_stop(o) : decoder_stop(o);
  return text.empty() ? kind : kind + ": " + text;
}

struct Seam {
  const char* call;  // what the failing call is, for the messages
  std::function<void(unsigned nth, bool persist)> arm;
  std::function<bool()> fired;
};

const Seam kAllocations = {"allocation", platform::inject_alloc_fault, platform::alloc_fault_fired};
const Seam kFileCalls = {"file call", platform::inject_file_fault, platform::file_fault_fired};
const Seam kMappings = {
    "mapping",
    [](unsigned nth, bool persist) { platform::ems::inject_map_failure(nth, 0x88, persist); },
    platform::ems::map_failure_fired};

// What is wrong with a run that met its failure ("" nothing); `persist`:
// every call from the failing one on failed as well.
using Judge = std::function<std::string(const Ran&, bool persist)>;

class InjectedFaults : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::inject_alloc_fault(0);
    platform::inject_file_fault(0);
    platform::ems::inject_map_failure(0, 0);
    platform::ems::configure_for_test(0);
  }
  // A decoder run on a fresh copy of the input, in a directory that holds
  // `earlier` besides it.
  Ran decode(const Files& earlier = {}) {
    dir_.clear();
    for (const auto& f : earlier) dir_.write(f.first, f.second);
    dir_.write("family.ged", kFamily);
    in_use_before_ = platform::heap_in_use();
    Ran r;
    r.outcome = fault_test::run_gedimp({"family", "/C"});
    r.files = files_in(dir_);
    return r;
  }
  // An encoder run on what a clean decoder run left: the database and the
  // text files beside it.
  Ran encode(const Files& inputs, const fault_test::EncoderKeyAction& on_key = nullptr,
             const std::vector<std::string>& args = {"family", "out"}) {
    dir_.clear();
    for (const auto& f : inputs) dir_.write(f.first, f.second);
    in_use_before_ = platform::heap_in_use();
    Ran r;
    r.outcome = fault_test::run_gedexp(args, on_key);
    r.files = files_in(dir_);
    return r;
  }
  // The encoder's inputs from a clean decoder run.
  Files encoder_inputs() {
    const Ran decoded = decode();
    EXPECT_EQ(decoded.outcome.exit_code, 0) << decoded.outcome.out;
    Files inputs;
    for (const char* name : {"FAMILY.EDB", "FAR00001.TXT", "FAR00002.SRC"}) {
      if (decoded.files.count(name) != 0) inputs[name] = decoded.files.at(name);
    }
    EXPECT_EQ(inputs.size(), 3u);
    return inputs;
  }
  // What gedexp's file calls may come to: a text file that cannot be opened
  // or read is one that is not there (a clean run without it).
  EncoderRules file_call_rules(const Files& inputs, const Ran& clean) {
    EncoderRules rules{kEncoderFileStops, {}, false};
    for (const char* text_file : {"FAR00001.TXT", "FAR00002.SRC"}) {
      Files without = inputs;
      without.erase(text_file);
      Ran also = encode(without);
      EXPECT_EQ(also.outcome.exit_code, 0);
      EXPECT_NE(also.files.at("OUT.GED"), clean.files.at("OUT.GED")) << text_file;
      also.files[text_file] = inputs.at(text_file);
      rules.also.push_back(also);
    }
    return rules;
  }
  // Nothing of the last run may stay behind.
  void expect_all_given_back(const std::string& what) const {
    EXPECT_EQ(platform::heap_in_use(), in_use_before_) << what << ": heap bytes kept";
    EXPECT_EQ(platform::ems::open_handles(), 0u) << what;
  }
  // Fails the Nth call of the seam for N = 1, 2, ... until a run no longer
  // comes to it, first that call alone, then every call from it on; each
  // run that met its failure must satisfy `judge`, and the first that did
  // not meet it must be the clean run. `before` comes before every run.
  // Returns how many calls the clean run made.
  unsigned sweep(const Seam& seam, const std::function<Ran()>& run, const Ran& clean,
                 const Judge& judge, const std::function<void()>& before = nullptr) {
    for (unsigned n = 1; n < kMostCalls; ++n) {
      for (const bool persist : {false, true}) {
        const std::string what = std::string(seam.call) + " " + std::to_string(n) +
                                 (persist ? " and every one after it" : " alone");
        if (before) before();
        seam.arm(n, persist);
        const Ran r = run();
        const bool met = seam.fired();
        seam.arm(0, false);
        expect_all_given_back(what);
        if (!met) {
          EXPECT_EQ(differences(r, clean), "") << what << ": the run made fewer calls";
          return n - 1;
        }
        EXPECT_EQ(judge(r, persist), "") << what;
        ++seen_[outcome_kind(r.outcome)];
      }
    }
    ADD_FAILURE() << "no end of " << seam.call << "s";
    return kMostCalls;
  }
  // How many runs of the sweeps so far ended so (an outcome_kind).
  unsigned seen(const std::string& kind) const {
    auto it = seen_.find(kind);
    return it == seen_.end() ? 0 : it->second;
  }

  static constexpr unsigned kMostCalls = 5000;
  std::map<std::string, unsigned> seen_;
  WorkDir dir_;
  size_t in_use_before_ = 0;
};

TEST_F(InjectedFaults, CleanRunsAndWhatTheJudgesRefuse) {
  const Ran clean = decode();
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  EXPECT_EQ(clean.outcome.err, "");
  // The text lines of the fixture are those the decoder copies.
  EXPECT_EQ(files_without_lost_texts(clean.files, clean.files, {}), "");
  EXPECT_EQ(clean.files.at("FAR00001.TXT"), "A note of John\r\nand more\r\n");
  for (const char* name : {"FAMILY.EDB", "FAMILY.CRF", "FAR00002.SRC"}) {
    EXPECT_EQ(clean.files.count(name), 1u) << name;
  }

  const std::string msg204 = ": Msg: 204: Can't create/append FAR00001.TXT \n";
  const std::string& out = clean.outcome.out;
  const std::string stopped = out.substr(0, out.find('\n') + 1);
  const std::string write_error = stopped + "0: FATAL -- write error \n";
  const std::string prompt = "Insert `.G00' diskette and press any key...\n";
  const char* const kLost = "and more\r\n";  // FAR00001.TXT without its first line
  // Each case is the clean run with its exit code, console, standard error,
  // FAR00001.TXT (null: as it was) and one file changed or added.
  enum class Extra { kNone, kChangedDatabase, kFileMore };
  struct Case {
    const char* what;
    int exit_code;
    std::string out, err;
    const char* text_file;
    Extra extra;
    bool accepted;
  } const cases[] = {
      {"the clean run", 0, out, "", nullptr, Extra::kNone, true},
      {"a changed database", 0, out, "", nullptr, Extra::kChangedDatabase, false},
      {"a file more", 0, out, "", nullptr, Extra::kFileMore, false},
      {"a 204 that lost nothing", 0, out + "9" + msg204, "", nullptr, Extra::kNone, false},
      {"a 204 and its line lost", 0, out + "9" + msg204, "", kLost, Extra::kNone, true},
      {"a 204 for another line than the one lost", 0, out + "10" + msg204, "", kLost, Extra::kNone,
       false},
      {"a stop with the clean files", 4, write_error, "", nullptr, Extra::kNone, true},
      {"a stop with a text lost in the middle", 4, write_error, "", kLost, Extra::kNone, false},
      {"a stop with the wrong code", 10, write_error, "", nullptr, Extra::kNone, false},
      {"a stop that a file call cannot give", 10,
       stopped + "0: FATAL -- No memory for level table \n", "", nullptr, Extra::kNone, false},
      {"a stop after a console that the clean run never printed", 4, "x" + write_error, "", nullptr,
       Extra::kNone, false},
      {"the abort without a volume prompt", 2, stopped, "\nAborted by user", nullptr, Extra::kNone,
       false},
      {"the abort at a volume prompt", 2, stopped, prompt + "\nAborted by user", nullptr,
       Extra::kNone, true},
  };
  for (const Case& c : cases) {
    Ran r = clean;
    r.outcome.exit_code = c.exit_code;
    r.outcome.out = c.out;
    r.outcome.err = c.err;
    if (c.text_file != nullptr) r.files["FAR00001.TXT"] = c.text_file;
    if (c.extra == Extra::kChangedDatabase) r.files["FAMILY.EDB"].back() ^= 1;
    if (c.extra == Extra::kFileMore) r.files["FAMILY.G00"] = "";
    const std::string verdict = judge_decoder(r, clean, kDecoderFileStops, true, true);
    EXPECT_EQ(verdict.empty(), c.accepted) << c.what << ": " << verdict;
  }
}

TEST_F(InjectedFaults, WhatTheLeftoversOfAStoppedDecoderMayBe) {
  const Files clean = {{"FAMILY.EDB", "database"}, {"FAR00001.TXT", "note\r\n"}};
  const Files earlier = {{"FAMILY.EDB", "earlier"}, {"FAR00003.TXT", "stale\r\n"}};
  const Files earlier_text = {{"FAMILY.EDB", "earlier"}, {"FAR00001.TXT", "old note\r\n"}};
  const Files none;
  struct Case {
    const char* what;
    Files left;
    const Files& before;
    bool partials_may_stay, accepted;
  } const cases[] = {
      {"a beginning of each file", {{"FAMILY.EDB", "data"}}, none, false, true},
      {"a file the clean run has not", {{"FAMILY.CRF", ""}}, none, false, false},
      {"the earlier files as they were", earlier, earlier, false, true},
      {"the new database whole", {{"FAMILY.EDB", "database"}}, earlier, false, true},
      {"a new database cut short over the earlier one",
       {{"FAMILY.EDB", "data"}},
       earlier,
       false,
       false},
      {"the earlier database gone", {{"FAR00001.TXT", "no"}}, earlier, false, false},
      {"the new database whole and an earlier text not yet written gone",
       {{"FAMILY.EDB", "database"}},
       earlier_text,
       false,
       true},
      {"the earlier database kept and its text gone",
       {{"FAMILY.EDB", "earlier"}},
       earlier_text,
       false,
       false},
      {"a stale file changed",
       {{"FAMILY.EDB", "earlier"}, {"FAR00003.TXT", "x"}},
       earlier,
       false,
       false},
      {"a temporary file that could not be renamed",
       {{"FAMILY.EDB.PARTIAL", "data"}},
       none,
       true,
       true},
      {"... where every rename could be made",
       {{"FAMILY.EDB.PARTIAL", "data"}},
       none,
       false,
       false},
      {"... beside a new target",
       {{"FAMILY.EDB.PARTIAL", "data"}, {"FAMILY.EDB", "data"}},
       none,
       true,
       false},
      {"... beside the earlier target",
       {{"FAMILY.EDB.PARTIAL", "data"}, {"FAMILY.EDB", "earlier"}},
       earlier,
       true,
       true},
      {"... holding what the clean run never wrote",
       {{"FAMILY.EDB.PARTIAL", "other"}},
       none,
       true,
       false},
  };
  for (const Case& c : cases) {
    const std::string verdict = decoder_leftovers(c.left, clean, c.before, c.partials_may_stay);
    EXPECT_EQ(verdict.empty(), c.accepted) << c.what << ": " << verdict;
  }
}

TEST_F(InjectedFaults, WhatTheEncoderJudgeRefuses) {
  const Ran clean = encode(encoder_inputs());
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  const std::string gedcom = clean.files.at("OUT.GED");
  ASSERT_NE(gedcom.find("\r\n1 NAME John/Smith/\r\n"), std::string::npos);
  ASSERT_NE(gedcom.find("\r\n2 PLAC Salem, Essex\r\n"), std::string::npos);
  const auto replace = [&](const std::string& from, const std::string& to) {
    std::string changed = gedcom;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  const std::string disk_stop = clean.outcome.out.substr(0, 10) + kDiskMessage;
  struct Case {
    const char* what;
    int exit_code;
    std::string out;
    std::string gedcom;
    bool texts_may_empty;
    bool accepted;
  } const cases[] = {
      {"the clean run", 0, clean.outcome.out, gedcom, false, true},
      {"a line lost", 0, clean.outcome.out, replace("2 DATE 12 MAR 1850\r\n", ""), true, false},
      {"a name line lost", 0, clean.outcome.out, replace("1 NAME John/Smith/\r\n", ""), true, true},
      {"... where no text may be lost", 0, clean.outcome.out, replace("1 NAME John/Smith/\r\n", ""),
       false, false},
      {"a name word empty", 0, clean.outcome.out, replace("John/Smith/", "Smith"), true, true},
      {"... where no text may be lost", 0, clean.outcome.out, replace("John/Smith/", "Smith"),
       false, false},
      {"a place empty", 0, clean.outcome.out, replace("Salem, Essex", ""), true, true},
      {"a place changed", 0, clean.outcome.out, replace("Salem, Essex", "Salem, Essen"), true,
       false},
      {"two lines from one failure", 0, clean.outcome.out,
       replace("John/Smith/", "Smith").replace(gedcom.find("Salem, Essex") - 2, 14, ""), true,
       false},
      {"the disk message and whole lines", 2, disk_stop, gedcom.substr(0, gedcom.find('\n') + 1),
       false, true},
      {"the disk message and part of a line", 2, disk_stop, gedcom.substr(0, 20), false, false},
      {"the disk message after another console", 2, "x" + disk_stop, "", false, false},
      {"a stop this seam cannot give", 4,
       clean.outcome.out.substr(0, 10) + "\nFatal -- No memory for family array\n\n", "", false,
       false},
      {"a stop it can give", 4, clean.outcome.out.substr(0, 10) + "\nFatal -- seek error\n\n", "",
       false, true},
  };
  for (const Case& c : cases) {
    Ran r = clean;
    r.outcome.exit_code = c.exit_code;
    r.outcome.out = c.out;
    r.outcome.err = c.exit_code == 2 ? "\nAborted by user\n" : "";
    r.files["OUT.GED"] = c.gedcom;
    EncoderRules rules{kEncoderFileStops, {}, c.texts_may_empty};
    const std::string verdict = judge_encoder(r, clean, rules, false);
    EXPECT_EQ(verdict.empty(), c.accepted) << c.what << ": " << verdict;
  }
}

TEST_F(InjectedFaults, DecoderAllocations) {
  const Ran clean = decode();
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  const unsigned calls = sweep(
      kAllocations, [&] { return decode(); }, clean,
      [&](const Ran& r, bool) {
        return judge_decoder(r, clean, kDecoderMemoryStops, false, false);
      });
  EXPECT_GT(calls, 10u) << "the run allocates";
  for (const auto& stop : kDecoderMemoryStops) {
    const std::string text = stop.first;
    EXPECT_GT(seen("exit 10: " + text) + seen("exit 4: " + text), 0u) << text;
  }
}

TEST_F(InjectedFaults, DecoderFileCalls) {
  const Ran clean = decode();
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  // A file that cannot be opened, created or written stops the run; a read
  // error ends the input (which then asks for a volume that no key brings:
  // exit 2); a text file that cannot be written is message 204.
  const unsigned calls = sweep(
      kFileCalls, [&] { return decode(); }, clean,
      [&](const Ran& r, bool persist) {
        return judge_decoder(r, clean, kDecoderFileStops, true, true, {}, persist);
      });
  EXPECT_GT(calls, 10u);
  for (const auto& stop : kDecoderFileStops) EXPECT_GT(seen("exit 4: " + stop.first), 0u);
  EXPECT_GT(seen("exit 2"), 0u);
  EXPECT_GT(seen("exit 0 with 204"), 0u);
}

// The same over the files of an earlier run of another tree of that name:
// its database, its listing, a text file this run writes again and one of
// a person this run has no text for. A whole run leaves exactly what it
// leaves in an empty directory; a stopped one never leaves a database or a
// listing that is neither the earlier one nor the new one.
TEST_F(InjectedFaults, DecoderFileCallsOverAnEarlierRun) {
  const Ran fresh = decode();
  ASSERT_EQ(fresh.outcome.exit_code, 0) << fresh.outcome.out;
  const Files earlier = {{"FAMILY.EDB", "an earlier database"},
                         {"FAMILY.CRF", "an earlier listing\r\n"},
                         {"FAR00001.TXT", "a note of the earlier tree\r\n"},
                         {"FAR00003.TXT", "a note of its third person\r\n"}};
  const Ran clean = decode(earlier);
  ASSERT_EQ(differences(clean, fresh), "");
  Stops stops = kDecoderFileStops;
  // A file the run could not write (204 for every line of it) is an old one
  // as well.
  stops["Can't remove old text file FAR00001.TXT "] = {4};
  stops["Can't remove old text file FAR00003.TXT "] = {4};
  unsigned earlier_database_kept = 0;
  const unsigned calls = sweep(
      kFileCalls, [&] { return decode(earlier); }, clean,
      [&](const Ran& r, bool persist) {
        auto db = r.files.find("FAMILY.EDB");
        if (r.outcome.out.find("Writing ORVALE III file") != std::string::npos &&
            db != r.files.end() && db->second == earlier.at("FAMILY.EDB")) {
          ++earlier_database_kept;
        }
        return judge_decoder(r, clean, stops, true, true, earlier, persist);
      });
  EXPECT_GT(calls, 10u);
  for (const auto& stop : stops) EXPECT_GT(seen("exit 4: " + stop.first), 0u) << stop.first;
  EXPECT_GT(earlier_database_kept, 0u) << "no stop while the database was written";
}

TEST_F(InjectedFaults, EncoderAllocations) {
  const Files inputs = encoder_inputs();
  const Ran clean = encode(inputs);
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  const EncoderRules rules{kEncoderMemoryStops, {}, false};
  const unsigned calls = sweep(
      kAllocations, [&] { return encode(inputs); }, clean,
      [&](const Ran& r, bool persist) { return judge_encoder(r, clean, rules, persist); });
  EXPECT_GT(calls, 10u);
  for (const auto& stop : kEncoderMemoryStops) EXPECT_GT(seen("exit 4: " + stop.first), 0u);
}

TEST_F(InjectedFaults, EncoderFileCalls) {
  const Files inputs = encoder_inputs();
  const Ran clean = encode(inputs);
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  const EncoderRules rules = file_call_rules(inputs, clean);
  const unsigned calls = sweep(
      kFileCalls, [&] { return encode(inputs); }, clean,
      [&](const Ran& r, bool persist) { return judge_encoder(r, clean, rules, persist); });
  EXPECT_GT(calls, 10u);
  for (const auto& stop : kEncoderFileStops) EXPECT_GT(seen("exit 4: " + stop.first), 0u);
  EXPECT_GT(seen("exit 2"), 0u) << "a write that fails is a full disk";
}

TEST_F(InjectedFaults, EncoderFileCallsWithAKeyAtTheDiskMessage) {
  const Files inputs = encoder_inputs();
  const Ran clean = encode(inputs);
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  const EncoderRules rules = file_call_rules(inputs, clean);
  unsigned changes = 0;
  const fault_test::EncoderKeyAction keys = [&](const std::string& console, int prompt) {
    // The first wait is the disk message's, with everything before it out.
    if (prompt == 1) {
      EXPECT_TRUE(ends_with(console, kDiskMessage)) << console;
      ++changes;
    }
    return prompt <= kKeys ? 'k' : -1;
  };
  const unsigned calls = sweep(
      kFileCalls, [&] { return encode(inputs, keys); }, clean,
      [&](const Ran& r, bool persist) { return judge_with_keys(r, clean, rules, persist); });
  EXPECT_GT(calls, 10u);
  EXPECT_GT(changes, 0u) << "no write failed";
  EXPECT_GT(seen("exit 2"), 0u) << "a next volume that cannot be written either";
}

// "gedexp family" beside the FAMILY.GED the user already has: the file is
// replaced only by a complete output, and kept as FAMILY.BAK.
TEST_F(InjectedFaults, EncoderFileCallsOverAnOutputThatExists) {
  Files inputs = encoder_inputs();
  inputs["FAMILY.GED"] = kOldOutput;
  const std::vector<std::string> args = {"family"};
  const Ran clean = encode(inputs, nullptr, args);
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.outcome.out;
  ASSERT_EQ(clean.files.at("FAMILY.BAK"), kOldOutput);
  ASSERT_TRUE(ends_with(clean.outcome.out, "Old FAMILY.GED kept as FAMILY.BAK\nDone\n"));
  EncoderRules rules{kEncoderFileStops, {}, false};
  for (const char* text_file : {"FAR00001.TXT", "FAR00002.SRC"}) {
    Files without = inputs;
    without.erase(text_file);
    Ran also = encode(without, nullptr, args);
    EXPECT_EQ(also.outcome.exit_code, 0);
    also.files[text_file] = inputs.at(text_file);
    rules.also.push_back(also);
  }
  const unsigned calls = sweep(
      kFileCalls, [&] { return encode(inputs, nullptr, args); }, clean,
      [&](const Ran& r, bool) { return judge_replacing(r, clean, rules); });
  EXPECT_GT(calls, 10u);
  for (const auto& stop : kRenameStops) EXPECT_GT(seen("exit 4: " + stop.first), 0u);
  EXPECT_GT(seen("exit 2"), 0u) << "a full disk, the first volume kept as complete";
}

TEST_F(InjectedFaults, ExpandedMemoryMappingsThatFail) {
  const auto with_ems = [] { platform::ems::configure_for_test(64); };
  with_ems();
  const Ran clean = decode();
  ASSERT_EQ(clean.outcome.exit_code, 0);
  const unsigned mappings = sweep(
      kMappings, [&] { return decode(); }, clean,
      [&](const Ran& r, bool) {
        return judge_decoder(r, clean, kDecoderMappingStops, false, false);
      },
      with_ems);
  EXPECT_GT(mappings, 10u);
  for (const auto& stop : kDecoderMappingStops) {
    const std::string text = stop.first;
    EXPECT_GT(seen("exit 10: " + text) + seen("exit 4: " + text), 0u) << text;
  }

  Files inputs;
  for (const auto& f : clean.files) {
    if (f.first != "family.ged" && f.first != "FAMILY.CRF") inputs.insert(f);
  }
  with_ems();
  const Ran encoded = encode(inputs);
  ASSERT_EQ(encoded.outcome.exit_code, 0);
  const EncoderRules rules{kEncoderMappingStops, {}, true};
  const unsigned encoder_mappings = sweep(
      kMappings, [&] { return encode(inputs); }, encoded,
      [&](const Ran& r, bool persist) { return judge_encoder(r, encoded, rules, persist); },
      with_ems);
  EXPECT_GT(encoder_mappings, 10u);
  for (const auto& stop : kEncoderMappingStops) EXPECT_GT(seen("exit 4: " + stop.first), 0u);
}

// A stop during pass 3 must give back the SourceCounters as well.
TEST_F(InjectedFaults, StopInPassThreeGivesEveryBlockBack) {
  // Three handles of expanded memory: the Subjects and the Footnotes take
  // them in pass 1, the Marriages in pass 2, and the first name of pass 3
  // finds none left.
  platform::ems::configure_for_test(256, 3);
  const Ran r = decode();
  EXPECT_EQ(r.outcome.exit_code, 4);
  EXPECT_EQ(decoder_stop(r.outcome), "out of expanded memory handles ") << r.outcome.out;
  EXPECT_NE(r.outcome.out.find("Starting Pass 3"), std::string::npos);
  expect_all_given_back("stop in pass 3");
}

}  // namespace
