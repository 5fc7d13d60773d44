/*
 * Builds a tree of Elements in one pass over the text. The parser keeps a stack of open elements:
 * text and new children go to the innermost one, and a closing tag pops it. Entities are decoded
 * only after the text is cut at its angle brackets, so an escaped "<" can't open a tag. When the
 * input breaks off, the tree built so far is returned.
 */
#include "xml_e2e_util.h"

#include <cstdlib>

namespace e2e {

const Element* Element::child(const std::string& n) const {
  for (const auto& c : children) {
    if (c->name == n) return c.get();
  }
  return nullptr;
}

std::string Element::attr(const std::string& n) const {
  auto it = attrs.find(n);
  return it == attrs.end() ? "" : it->second;
}

// The lead byte carries the top bits, each later byte six more. Code point 233 (0xE9) takes two
// bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void append_utf8(std::string* out, unsigned cp) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (cp >> 18));
    *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    size_t semi = s.find(';', i);
    // An ampersand with no semicolon after it stays as plain text.
    if (semi == std::string::npos) {
      out += s[i];
      continue;
    }
    std::string e = s.substr(i + 1, semi - i - 1);
    if (e == "amp")
      out += '&';
    else if (e == "lt")
      out += '<';
    else if (e == "gt")
      out += '>';
    else if (e == "quot")
      out += '"';
    else if (e == "apos")
      out += '\'';
    else if (!e.empty() && e[0] == '#')
      append_utf8(&out, static_cast<unsigned>(e.size() > 1 && e[1] == 'x'
                                                  ? std::strtoul(e.c_str() + 2, nullptr, 16)
                                                  : std::strtoul(e.c_str() + 1, nullptr, 10)));
    else
      out += "&" + e + ";";
    // Land on the semicolon; the loop's ++i then steps past it.
    i = semi;
  }
  return out;
}

class XmlParser {
 public:
  // Only a reference is kept, so the text must outlive the parser.
  explicit XmlParser(const std::string& text) : s_(text) {}
  std::unique_ptr<Element> parse() {
    auto root = std::make_unique<Element>();
    std::vector<Element*> stack = {root.get()};
    while (pos_ < s_.size()) {
      size_t lt = s_.find('<', pos_);
      if (lt == std::string::npos) break;
      stack.back()->text += unescape(s_.substr(pos_, lt - pos_));
      if (s_.compare(lt, 4, "<!--") == 0) {
        pos_ = s_.find("-->", lt);
        pos_ = pos_ == std::string::npos ? s_.size() : pos_ + 3;
        continue;
      }
      size_t gt = s_.find('>', lt);
      if (gt == std::string::npos) break;
      std::string tag = s_.substr(lt + 1, gt - lt - 1);
      pos_ = gt + 1;
      if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
      if (tag[0] == '/') {
        // The closing name is not compared with the open element's. The root stays on the stack
        // whatever comes, so back() is valid even after surplus closing tags.
        if (stack.size() > 1) stack.pop_back();
        continue;
      }
      bool empty = tag.back() == '/';
      if (empty) tag.pop_back();
      auto e = std::make_unique<Element>();
      size_t i = tag.find_first_of(" \t\r\n");
      e->name = tag.substr(0, i);
      while (i != std::string::npos && i < tag.size()) {
        size_t eq = tag.find('=', i);
        if (eq == std::string::npos) break;
        size_t name_start = tag.find_first_not_of(" \t\r\n", i);
        std::string name = tag.substr(name_start, eq - name_start);
        char quote = tag[eq + 1];
        size_t close = tag.find(quote, eq + 2);
        // Without its closing quote this attribute and the rest of the tag are dropped, but the
        // element itself is kept.
        if (close == std::string::npos) break;
        e->attrs[name] = unescape(tag.substr(eq + 2, close - eq - 2));
        i = close + 1;
      }
      // The move below empties e. The raw pointer stays good because the parent's vector owns the
      // Element on the heap, and growing the vector moves only the owning pointers.
      Element* raw = e.get();
      stack.back()->children.push_back(std::move(e));
      // A self-closing element is not pushed, so the text after it belongs to its parent.
      if (!empty) stack.push_back(raw);
    }
    return root;
  }

 private:
  const std::string& s_;
  size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<Element> parse_xml(const std::string& text) { return XmlParser(text).parse(); }

}  // namespace e2e
