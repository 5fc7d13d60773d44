/*
 * Turns the message table and its advice into two documents, roff for a man page and Markdown, and
 * can put a catalogue between the marker lines of an existing page. Both writers walk kMessages
 * twice, first for the numbered messages and then for the fatal ones, and use each message's id as
 * the index of its advice. Texts are stored plain and escaped on the way out. The results are
 * strings; reading and writing the files is left to the caller.
 */
#include "decoder/message_catalogue.h"

#include "decoder/message_advice.h"
#include "decoder/message_table.h"

namespace decoder {
namespace {

// A row's text as the catalogue names it: the usage text by its first line.
std::string heading(const msg::Message& m) {
  const std::string text = m.text;
  // Without a line break find gives npos, and substr then keeps the whole text.
  return text.substr(0, text.find('\n'));
}

// Text for roff: backslashes, hyphens and quotes escaped. (Every text line
// the catalogue writes begins with a word of its own, never with a control
// character.)
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      // A bare backslash would begin a roff escape.
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '"') {
      // A plain quote would end the quoted argument of .B or .BI early.
      out += "\\(dq";
    } else {
      out += c;
    }
  }
  return out;
}

std::string markdown(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '*' || c == '_' || c == '`' || c == '<' || c == '[') out += '\\';
    out += c;
  }
  return out;
}

bool numbered(const msg::Message& m) { return m.severity == msg::Severity::kMessage; }

const char* severity_words(const msg::Message& m) {
  return m.severity == msg::Severity::kMemory ? "exit code 10" : "exit code 4";
}

}  // namespace

const char kCatalogueBegin[] =
    ".\\\" BEGIN MESSAGE CATALOGUE: written by message_catalogue from decoder/message_advice.h";
const char kCatalogueEnd[] = ".\\\" END MESSAGE CATALOGUE";

std::string catalogue_roff() {
  std::string out;
  for (int part = 0; part < 2; ++part) {
    out += part == 0 ? ".SS Numbered messages (the run goes on)\n"
                     : ".SS Fatal messages (the run stops)\n";
    for (const msg::Message& m : msg::kMessages) {
      // Filtering in two passes keeps the order of kMessages within each part, however the
      // severities are mixed.
      if (numbered(m) != (part == 0)) continue;
      const msg::Advice& a = msg::kAdvice[m.id];
      out += ".TP\n";
      if (a.about != nullptr) {
        out += ".BI \"" + roff(heading(m)) + " \" \"" + roff(a.about) + "\"\n";
      } else {
        out += ".B \"" + roff(heading(m)) + "\"\n";
      }
      if (!numbered(m)) out += "(" + std::string(severity_words(m)) + ") ";
      out += "Cause: " + roff(a.cause) + "\n.br\nWhat to do: " + roff(a.remedy) + "\n";
    }
  }
  return out;
}

std::string catalogue_markdown() {
  std::string out =
      "# gedimp's messages\n\n"
      "<!-- Written by message_catalogue (cmake --build build --target catalogue) from\n"
      "     decoder/message_table.h and decoder/message_advice.h; a test checks it. -->\n\n"
      "Every message is one line on standard output that begins with the number of the GEDCOM\n"
      "line being read: `line: Msg: text item` for a numbered message, after which the run goes\n"
      "on, `line: FATAL -- text item` for a fatal one, which stops it with exit code 4 or 10.\n"
      "The item is what the message is about (below in italics). `gedimp --summary` ends a run\n"
      "with a table of the numbered messages it gave.\n";
  for (int part = 0; part < 2; ++part) {
    out += part == 0 ? "\n## Numbered messages (the run goes on)\n"
                     : "\n## Fatal messages (the run stops)\n";
    for (const msg::Message& m : msg::kMessages) {
      if (numbered(m) != (part == 0)) continue;
      const msg::Advice& a = msg::kAdvice[m.id];
      out += "\n### " + markdown(heading(m));
      if (a.about != nullptr) out += " *" + markdown(a.about) + "*";
      out += "\n\n";
      if (!numbered(m)) out += "(" + std::string(severity_words(m)) + ") ";
      out += "Cause: " + markdown(a.cause) + "\n\nWhat to do: " + markdown(a.remedy) + "\n";
    }
  }
  return out;
}

bool splice_catalogue(const std::string& page, const std::string& catalogue, std::string* out) {
  const std::string begin = std::string(kCatalogueBegin) + "\n";
  const std::string end = std::string(kCatalogueEnd) + "\n";
  const size_t from = page.find(begin);
  if (from == std::string::npos) return false;
  // The search starts behind the begin marker, so an end marker that stands earlier in the page is
  // not taken.
  const size_t to = page.find(end, from + begin.size());
  // Both failures return before *out is assigned, so the caller's string stays as it was.
  if (to == std::string::npos) return false;
  *out = page.substr(0, from + begin.size()) + catalogue + page.substr(to);
  // Both markers are kept in the result, so the page can be spliced again; the catalogue must end
  // with a line break to leave the end marker on its own line.
  return true;
}

}  // namespace decoder
