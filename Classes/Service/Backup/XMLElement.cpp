/*
 * Answers each query by reading the libxml2 node directly and keeps nothing between calls, so a
 * result reflects the tree as it stands at that moment. A handle without a node gives empty
 * results, so lookups can be chained without a check after each one.
 */
#include "Classes/Service/Backup/XMLElement.h"

#include <libxml/tree.h>
#include "Classes/Service/Backup/XmlLibrary.h"  // last: it renames the calls

namespace {

const xmlNode* nodeOf(const void* p) { return static_cast<const xmlNode*>(p); }

bool named(const xmlNode* n, std::string_view name) {
  // The type is tested first because text nodes also carry a name in libxml2.
  return n->type == XML_ELEMENT_NODE && n->name && name == reinterpret_cast<const char*>(n->name);
}

}  // namespace

std::string XMLElement::name() const {
  const xmlNode* n = nodeOf(node_);
  return n && n->name ? reinterpret_cast<const char*>(n->name) : "";
}

std::string XMLElement::text() const {
  if (!node_) return {};
  // Joins the text of all descendants, so <a>x<b>y</b></a> gives "xy"; the returned buffer is the
  // caller's to free.
  xmlChar* content = xmlNodeGetContent(nodeOf(node_));
  if (!content) return {};
  std::string result(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return result;
}

std::vector<XMLElement> XMLElement::childElements() const {
  std::vector<XMLElement> result;
  if (!node_) return result;
  for (const xmlNode* c = nodeOf(node_)->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) result.emplace_back(c);
  return result;
}

std::vector<XMLElement> XMLElement::childElements(std::string_view name) const {
  std::vector<XMLElement> result;
  if (!node_) return result;
  for (const xmlNode* c = nodeOf(node_)->children; c; c = c->next)
    if (named(c, name)) result.emplace_back(c);
  return result;
}

XMLElement XMLElement::firstChildElement(std::string_view name) const {
  if (!node_) return {};
  for (const xmlNode* c = nodeOf(node_)->children; c; c = c->next)
    if (named(c, name)) return XMLElement(c);
  return {};
}

XMLElement XMLElement::lastChildElement(std::string_view name) const {
  if (!node_) return {};
  // Walks backwards, so among children a, b, a the third is found first.
  for (const xmlNode* c = nodeOf(node_)->last; c; c = c->prev)
    if (named(c, name)) return XMLElement(c);
  return {};
}
