#include "Classes/Service/Backup/XMLDocument.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>

namespace {

struct ParseState {
  bool declaresEntities = false;
};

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

}  // namespace

Ref<XMLDocument> XMLDocument::parse(std::string_view data, Failure* failure, std::string* problem) {
  auto fail = [&](Failure f, std::string text) -> Ref<XMLDocument> {
    if (failure) *failure = f;
    if (problem) *problem = std::move(text);
    return nullptr;
  };
  if (failure) *failure = Failure::None;
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;
  if (data.size() > static_cast<size_t>(INT_MAX)) return fail(Failure::Malformed, "Too large");

  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(
      xmlCreateMemoryParserCtxt(data.data(), static_cast<int>(data.size())), xmlFreeParserCtxt);
  if (!ctxt) return fail(Failure::Malformed, "The document is empty");
  ParseState state;
  ctxt->_private = &state;
  ctxt->sax->entityDecl = refuseEntityDecl;
  // NOENT, DTDLOAD, DTDATTR, DTDVALID, XINCLUDE and HUGE stay off on purpose.
  xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA |
                                    XML_PARSE_COMPACT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseDocument(ctxt.get());
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> owned(doc, xmlFreeDoc);

  if (state.declaresEntities)
    return fail(Failure::DeclaresEntities, "The document declares entities");
  if (!doc || !ctxt->wellFormed) {
    const xmlError* e = xmlCtxtGetLastError(ctxt.get());
    std::string text = e && e->message ? trimmed(e->message) : "Not well-formed";
    if (e && e->line > 0) text = "Line " + std::to_string(e->line) + ": " + text;
    return fail(Failure::Malformed, text);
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
