#include "Classes/Service/Backup/XMLDocument.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <istream>
#include <memory>
#include "Classes/Service/Backup/XmlLibrary.h"  // last: it renames the calls

namespace {

struct ParseState {
  bool declaresEntities = false;
  XMLDocument::Visitor* visitor = nullptr;
  int depth = 0;              // elements open now
  int quietFrom = 0;          // depth of the open element whose inside is not reported (0: none)
  bool quietIsWhole = false;  // that element answered kWhole: its content is kept until it ends
  // The first of the parser's own limits it reached: later errors of the stopped parse would
  // hide it.
  XMLDocument::Failure limit = XMLDocument::Failure::None;
};

ParseState& stateOf(void* ctx) {
  return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// The tree is built as for a whole document (the parser decides which blank text to drop by
// looking at the element it is in and that element's first and last child), and each element's
// content is freed once the element has ended and been reported. The emptied element stays in
// its parent while it is the first or the last child, which is all the parser looks at.
void startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI,
                    int nb_namespaces, const xmlChar** namespaces, int nb_attributes,
                    int nb_defaulted, const xmlChar** attributes) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  ParseState& state = stateOf(ctx);
  const xmlNodePtr parent = ctxt->node;
  xmlSAX2StartElementNs(ctx, localname, prefix, URI, nb_namespaces, namespaces, nb_attributes,
                        nb_defaulted, attributes);
  if (ctxt->node == parent || !ctxt->node) return;  // not made: out of memory stops the parse
  ++state.depth;
  if (state.quietFrom) return;
  const auto content = state.visitor->startElement(XMLElement(ctxt->node));
  if (content == XMLDocument::Visitor::Content::kChildren) return;
  state.quietFrom = state.depth;
  state.quietIsWhole = content == XMLDocument::Visitor::Content::kWhole;
}

void endElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  ParseState& state = stateOf(ctx);
  const xmlNodePtr node = ctxt->node;
  const int depth = state.depth--;
  xmlSAX2EndElementNs(ctx, localname, prefix, URI);
  if (!node || depth <= 0) return;
  if (state.quietFrom && depth > state.quietFrom) {
    if (state.quietIsWhole) return;  // part of a kWhole element, read when that one ends
  } else {
    if (!state.quietFrom || state.quietIsWhole) state.visitor->endElement(XMLElement(node));
    state.quietFrom = 0;
  }
  xmlFreeNodeList(node->children);
  node->children = node->last = nullptr;
  xmlNodePtr parent = node->parent;
  xmlNodePtr before = node->prev;
  if (parent && parent->type == XML_ELEMENT_NODE && before && before != parent->children) {
    xmlUnlinkNode(before);
    xmlFreeNode(before);
  }
}

void visitChildren(xmlNodePtr node, XMLDocument::Visitor& visitor) {
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    switch (visitor.startElement(XMLElement(child))) {
      case XMLDocument::Visitor::Content::kChildren:
        visitChildren(child, visitor);
        visitor.endElement(XMLElement(child));
        break;
      case XMLDocument::Visitor::Content::kWhole:
        visitor.endElement(XMLElement(child));
        break;
      case XMLDocument::Visitor::Content::kNothing:
        break;
    }
  }
}

// Any entity declaration, general or parameter, internal or external, ends the parse before the
// entity can be used.
void refuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  static_cast<ParseState*>(ctxt->_private)->declaresEntities = true;
  xmlStopParser(ctxt);
}

std::string trimmed(const char* message) {
  std::string s = message ? message : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Which of the parser's own limits stopped it, told by its message (the library reuses its error
// codes for them): nesting depth, or the size of one piece (a name, a text, a comment, the
// look-ahead) or of memory.
XMLDocument::Failure limitReached(const xmlError* e) {
  if (!e) return XMLDocument::Failure::Malformed;
  if (e->code == XML_ERR_NO_MEMORY) return XMLDocument::Failure::TooLarge;
  std::string text = e->message ? e->message : "";
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* deep : {"excessive depth", "too deep"})
    if (text.find(deep) != std::string::npos) return XMLDocument::Failure::TooDeep;
  for (const char* large : {"huge", "too long", "too big"})
    if (text.find(large) != std::string::npos) return XMLDocument::Failure::TooLarge;
  return XMLDocument::Failure::Malformed;
}

// Sees every error of the parse (the parser's context is the user data).
void noteError(void* ctx, xmlErrorPtr error) {
  ParseState& state = stateOf(ctx);
  if (state.limit != XMLDocument::Failure::None) return;
  const XMLDocument::Failure kind = limitReached(error);
  if (kind != XMLDocument::Failure::Malformed) state.limit = kind;
}

}  // namespace

namespace {

// The next bytes of a stream, never more than `left` in all.
struct StreamInput {
  std::istream* in;
  size_t left;
};

int readStream(void* context, char* buffer, int len) {
  auto& input = *static_cast<StreamInput*>(context);
  const size_t wanted = std::min(input.left, static_cast<size_t>(std::max(len, 0)));
  if (wanted == 0) return 0;
  input.in->read(buffer, static_cast<std::streamsize>(wanted));
  const auto got = static_cast<size_t>(input.in->gcount());
  if (got == 0 && input.in->bad()) return -1;
  input.left -= got;
  return static_cast<int>(got);
}

void initialiseParser() {
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;
}

}  // namespace

Ref<XMLDocument> XMLDocument::parse(std::istream& in, size_t size, Visitor& visitor,
                                    Failure* failure, std::string* problem) {
  initialiseParser();
  // The same parser as for bytes in memory, fed a piece at a time.
  StreamInput input{&in, size};
  xmlParserCtxtPtr ctxt = size == 0 || size > static_cast<size_t>(INT_MAX)
                              ? nullptr
                              : xmlCreateIOParserCtxt(nullptr, nullptr, readStream, nullptr, &input,
                                                      XML_CHAR_ENCODING_NONE);
  return parseContext(ctxt, size, &visitor, failure, problem);
}

Ref<XMLDocument> XMLDocument::parse(std::string_view data, Failure* failure, std::string* problem) {
  initialiseParser();
  xmlParserCtxtPtr ctxt =
      data.size() > static_cast<size_t>(INT_MAX)
          ? nullptr
          : xmlCreateMemoryParserCtxt(data.data(), static_cast<int>(data.size()));
  return parseContext(ctxt, data.size(), nullptr, failure, problem);
}

Ref<XMLDocument> XMLDocument::parseContext(void* context, size_t size, Visitor* visitor,
                                           Failure* failure, std::string* problem) {
  std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
      static_cast<xmlParserCtxtPtr>(context), xmlFreeParserCtxt);
  auto fail = [&](Failure f, std::string text) -> Ref<XMLDocument> {
    if (failure) *failure = f;
    if (problem) *problem = std::move(text);
    return nullptr;
  };
  if (failure) *failure = Failure::None;
  if (size > static_cast<size_t>(INT_MAX)) return fail(Failure::TooLarge, "Too large");
  if (!ctxt) return fail(Failure::Malformed, "The document is empty");
  ParseState state;
  state.visitor = visitor;
  ctxt->_private = &state;
  ctxt->sax->entityDecl = refuseEntityDecl;
  ctxt->sax->serror = noteError;
  ctxt->userData = ctxt.get();
  if (visitor) {
    ctxt->sax->startElementNs = startElementNs;
    ctxt->sax->endElementNs = endElementNs;
  }
  // NOENT, DTDLOAD, DTDATTR, DTDVALID, XINCLUDE and HUGE stay off on purpose.
  xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA |
                                    XML_PARSE_COMPACT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseDocument(ctxt.get());
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> owned(doc, xmlFreeDoc);

  if (state.declaresEntities)
    return fail(Failure::DeclaresEntities, "The document declares entities");
  // A text too long to keep, or memory running out, stops the parser short of the end while
  // the part read so far can still look well-formed: that is not the document.
  if (!doc || !ctxt->wellFormed || ctxt->errNo == XML_ERR_NO_MEMORY) {
    const xmlError* e = xmlCtxtGetLastError(ctxt.get());
    std::string text = e && e->message ? trimmed(e->message) : "Not well-formed";
    if (e && e->line > 0) text = "Line " + std::to_string(e->line) + ": " + text;
    return fail(state.limit != Failure::None ? state.limit : Failure::Malformed, text);
  }
  return Ref<XMLDocument>(new XMLDocument(owned.release()));
}

XMLDocument::~XMLDocument() { xmlFreeDoc(static_cast<xmlDocPtr>(doc_)); }

XMLElement XMLDocument::rootElement() const {
  xmlNodePtr root = xmlDocGetRootElement(static_cast<xmlDocPtr>(doc_));
  return root ? XMLElement(root) : XMLElement();
}

std::string XMLDocument::version() const {
  auto* doc = static_cast<xmlDocPtr>(doc_);
  return doc->version ? reinterpret_cast<const char*>(doc->version) : "";
}

void XMLDocument::visit(Visitor& visitor) const {
  // The document node's children: the root element (and comments, processing instructions).
  visitChildren(reinterpret_cast<xmlNodePtr>(static_cast<xmlDocPtr>(doc_)), visitor);
}
