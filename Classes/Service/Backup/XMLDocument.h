// A whole XML document parsed into memory from bytes that come from outside (backup files,
// opened files), read the safe way: no network access, no DTD loading, no entity substitution,
// and any document that declares an entity is refused outright (such declarations are how
// "billion laughs" expansion and external-file inclusion work; real backups never carry them).
// Blank text between elements is dropped and CDATA reads as text.
//
// Immutable after parsing; its elements live as long as the document. The XML library stays
// inside the source files.
#pragma once
#include <string>
#include <string_view>

#include "Classes/Service/Backup/XMLElement.h"
#include "platform/foundation/Ref.h"

class XMLDocument {
 public:
  enum class Failure { None, Malformed, DeclaresEntities };

  // The parsed document, or nullptr with *failure and a one-line *problem (the parser's message
  // with its line) when the bytes are not a well-formed document or declare entities.
  static Ref<XMLDocument> parse(std::string_view data, Failure* failure = nullptr,
                                std::string* problem = nullptr);
  ~XMLDocument();
  XMLDocument(const XMLDocument&) = delete;
  XMLDocument& operator=(const XMLDocument&) = delete;

  XMLElement rootElement() const;  // none for a document without one
  std::string version() const;     // of the XML declaration, e.g. "1.0"

 private:
  explicit XMLDocument(void* doc) : doc_(doc) {}
  void* doc_;  // the library's document
};
