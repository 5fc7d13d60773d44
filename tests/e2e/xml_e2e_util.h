// Just enough XML for Gramps' export: elements, attributes, text, the five
// entities and numeric character references; no DTD, no CDATA. Malformed
// input gives a partial tree, never a crash.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

struct Element {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::string text;
  std::vector<std::unique_ptr<Element>> children;
  // The first child of that name, null when none.
  const Element* child(const std::string& n) const;
  // The attribute's value, "" when it is not there.
  std::string attr(const std::string& n) const;
};

// The document as the children of an unnamed root element.
std::unique_ptr<Element> parse_xml(const std::string& text);

// Appends a Unicode code point in UTF-8.
void append_utf8(std::string* out, unsigned code_point);

}  // namespace e2e
