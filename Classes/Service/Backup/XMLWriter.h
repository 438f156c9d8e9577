// Streams one XML document into memory: elements and escaped text, no attributes. The backup
// writer uses it; its caller takes the finished UTF-8 bytes with data().
//
// Text is made safe for XML 1.0 on the way in: invalid UTF-8 and characters XML 1.0 does not
// allow (most control characters, lone surrogates, U+FFFE/U+FFFF) become U+FFFD, so a name or
// comment can never make a document that no parser reads back.
//
// One thread at a time. The XML library stays inside the source file.
#pragma once
#include <memory>
#include <string>
#include <string_view>

class XMLWriter {
 public:
  XMLWriter();
  ~XMLWriter();
  XMLWriter(const XMLWriter&) = delete;
  XMLWriter& operator=(const XMLWriter&) = delete;

  // Each call returns false once any write has failed (the document is then unusable).
  bool startDocument(const char* version, const char* encoding);
  bool startElement(std::string_view name);
  bool writeString(std::string_view text);
  bool endElement();
  bool endDocument();
  // startElement, writeString, endElement.
  bool writeElement(std::string_view name, std::string_view text);

  bool failed() const { return failed_; }
  // The bytes written so far (after endDocument: the whole document).
  std::string data() const;

  // `text` with invalid UTF-8 sequences and characters outside the XML 1.0 Char production
  // replaced by U+FFFD.
  static std::string sanitizedText(std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool failed_ = false;
};
