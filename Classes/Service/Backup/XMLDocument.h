// A whole XML document parsed into memory from bytes that come from outside (backup files,
// opened files), read the safe way: no network access, no DTD loading, no entity substitution,
// and any document that declares an entity is refused outright (such declarations are how
// "billion laughs" expansion and external-file inclusion work; real backups never carry them).
// Blank text between elements is dropped and CDATA reads as text.
//
// A document can also be read element by element (a Visitor), without ever holding it whole:
// what each element reads as stays exactly what it reads as in the whole document.
//
// Immutable after parsing; its elements live as long as the document. The XML library stays
// inside the source files.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "Classes/Service/Backup/XMLElement.h"
#include "platform/foundation/Ref.h"

class XMLDocument {
 public:
  // TooDeep and TooLarge: the document may be well-formed, but it is nested deeper, or holds a
  // piece larger, than the parser reads.
  enum class Failure { None, Malformed, DeclaresEntities, TooDeep, TooLarge };

  // Sees the elements of a document in document order.
  class Visitor {
   public:
    enum class Content {
      kChildren,  // report the element's child elements, then its end
      kWhole,     // report nothing inside it; at its end it has all its content
      kNothing,   // report nothing inside it, nor its end
    };
    virtual ~Visitor() = default;
    // An element starts: its name is known, its content not yet.
    virtual Content startElement(const XMLElement& element) = 0;
    // An element whose start answered kChildren or kWhole ends.
    virtual void endElement(const XMLElement& element) = 0;
  };

  // The parsed document, or nullptr with *failure and a one-line *problem (the parser's message
  // with its line) when the bytes are not a well-formed document or declare entities.
  static Ref<XMLDocument> parse(std::string_view data, Failure* failure = nullptr,
                                std::string* problem = nullptr);
  // Parses at most `size` bytes read from `in` a piece at a time, reporting every element to
  // `visitor` as it is read and letting go of each element's content once the element has ended:
  // memory stays that of the open elements and of one kWhole element, however long the document,
  // and the bytes never stand in memory whole. The document returned keeps the root element
  // (empty) and the version.
  static Ref<XMLDocument> parse(std::istream& in, size_t size, Visitor& visitor,
                                Failure* failure = nullptr, std::string* problem = nullptr);
  ~XMLDocument();
  XMLDocument(const XMLDocument&) = delete;
  XMLDocument& operator=(const XMLDocument&) = delete;

  XMLElement rootElement() const;  // none for a document without one
  std::string version() const;     // of the XML declaration, e.g. "1.0"
  // Reports the elements from the root down to `visitor`, as a parse with it would.
  void visit(Visitor& visitor) const;

 private:
  explicit XMLDocument(void* doc) : doc_(doc) {}
  // Parses with the library's parser context `context` (null when none could be made for `size`
  // bytes), which it frees.
  static Ref<XMLDocument> parseContext(void* context, size_t size, Visitor* visitor,
                                       Failure* failure, std::string* problem);
  void* doc_;  // the library's document
};
