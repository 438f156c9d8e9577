// One element of a parsed XMLDocument: its name, its text and its child elements. A light
// handle: copying it copies a pointer. It is valid only while its document lives; a
// default-made element is "none" (false) and answers empty for everything.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class XMLElement {
 public:
  XMLElement() = default;
  explicit XMLElement(const void* node) : node_(node) {}

  explicit operator bool() const { return node_ != nullptr; }
  std::string name() const;
  // All text below the element, joined (the text of a leaf element).
  std::string text() const;
  // Child elements in document order (text, comments and processing instructions skipped).
  std::vector<XMLElement> childElements() const;
  std::vector<XMLElement> childElements(std::string_view name) const;
  XMLElement firstChildElement(std::string_view name) const;  // none when there is none
  XMLElement lastChildElement(std::string_view name) const;

 private:
  const void* node_ = nullptr;  // the library's node
};
