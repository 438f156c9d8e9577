#include "Classes/Service/Backup/XMLWriter.h"

#include <libxml/xmlwriter.h>

#include <cstdint>
#include "Classes/Service/Backup/XmlLibrary.h"  // last: it renames the calls

struct XMLWriter::Impl {
  // The document as the writer flushes it out; a string grows by doubling, so writing stays in
  // proportion to the document's size.
  std::string bytes;
  xmlTextWriterPtr writer = nullptr;

  static int append(void* context, const char* chunk, int length) {
    static_cast<Impl*>(context)->bytes.append(chunk, static_cast<size_t>(length));
    return length;
  }
};

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Decodes one UTF-8 sequence at text[i]; 0 when it is invalid (bad lead or continuation byte,
// overlong form, surrogate, beyond U+10FFFF, cut short).
size_t decode(std::string_view text, size_t i, uint32_t* out) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = b(i);
  size_t length;
  uint32_t c, min;
  if (lead < 0x80) {
    *out = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i + k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *out = c;
  return length;
}

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

}  // namespace

std::string XMLWriter::sanitizedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t c = 0;
    const size_t n = decode(text, i, &c);
    if (n == 0) {
      out += kReplacement;
      ++i;  // resynchronise on the next byte
      continue;
    }
    if (isXmlChar(c))
      out.append(text.substr(i, n));
    else
      out += kReplacement;
    i += n;
  }
  return out;
}

XMLWriter::XMLWriter() : impl_(std::make_unique<Impl>()) {
  // The writer owns the output buffer and closes it when freed.
  xmlOutputBufferPtr out = xmlOutputBufferCreateIO(&Impl::append, nullptr, impl_.get(), nullptr);
  if (out) {
    impl_->writer = xmlNewTextWriter(out);
    if (!impl_->writer) xmlOutputBufferClose(out);
  }
  failed_ = !impl_->writer;
}

XMLWriter::~XMLWriter() {
  if (impl_->writer) xmlFreeTextWriter(impl_->writer);
}

bool XMLWriter::startDocument(const char* version, const char* encoding) {
  if (failed_) return false;
  failed_ = xmlTextWriterStartDocument(impl_->writer, version, encoding, nullptr) < 0;
  return !failed_;
}

bool XMLWriter::startElement(std::string_view name) {
  if (failed_) return false;
  failed_ = xmlTextWriterStartElement(impl_->writer, X(std::string(name))) < 0;
  return !failed_;
}

bool XMLWriter::writeString(std::string_view text) {
  if (failed_) return false;
  failed_ = xmlTextWriterWriteString(impl_->writer, X(sanitizedText(text))) < 0;
  return !failed_;
}

bool XMLWriter::endElement() {
  if (failed_) return false;
  // Full end tags even for empty text, as in every backup written so far.
  failed_ = xmlTextWriterFullEndElement(impl_->writer) < 0;
  return !failed_;
}

bool XMLWriter::endDocument() {
  if (failed_) return false;
  failed_ = xmlTextWriterEndDocument(impl_->writer) < 0;
  if (!failed_) xmlTextWriterFlush(impl_->writer);
  return !failed_;
}

bool XMLWriter::writeElement(std::string_view name, std::string_view text) {
  return startElement(name) && writeString(text) && endElement();
}

std::string XMLWriter::data() const {
  if (!impl_->writer) return {};
  xmlTextWriterFlush(impl_->writer);
  return impl_->bytes;
}
