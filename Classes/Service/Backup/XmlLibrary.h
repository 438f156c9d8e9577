#pragma once
// libxml2, which reads and writes the backup and report files, is opened the first time one is
// read or written, never at start: with it the dynamic loader would also map and resolve the
// shared ICU it is built against, on every start of the application. Include after the libxml
// headers; every function the XML code calls is listed here.
#include "platform/foundation/LazyLibrary.h"

namespace xmllib {
inline constexpr const char* kLibraries[] = {"libxml2.so.2", nullptr};

// xmlFree is a variable holding the library's free function, not a function.
inline xmlFreeFunc* freeFunction() {
  static xmlFreeFunc* const address =
      reinterpret_cast<xmlFreeFunc*>(::lazylib::symbol(kLibraries, "xmlFree"));
  return address;
}
}  // namespace xmllib

#define xmlFree (*::xmllib::freeFunction())
#define xmlCreateIOParserCtxt ZENTREL_LAZY(::xmllib::kLibraries, xmlCreateIOParserCtxt)
#define xmlCreateMemoryParserCtxt ZENTREL_LAZY(::xmllib::kLibraries, xmlCreateMemoryParserCtxt)
#define xmlCtxtGetLastError ZENTREL_LAZY(::xmllib::kLibraries, xmlCtxtGetLastError)
#define xmlCtxtUseOptions ZENTREL_LAZY(::xmllib::kLibraries, xmlCtxtUseOptions)
#define xmlDocGetRootElement ZENTREL_LAZY(::xmllib::kLibraries, xmlDocGetRootElement)
#define xmlFreeDoc ZENTREL_LAZY(::xmllib::kLibraries, xmlFreeDoc)
#define xmlFreeNode ZENTREL_LAZY(::xmllib::kLibraries, xmlFreeNode)
#define xmlFreeNodeList ZENTREL_LAZY(::xmllib::kLibraries, xmlFreeNodeList)
#define xmlFreeParserCtxt ZENTREL_LAZY(::xmllib::kLibraries, xmlFreeParserCtxt)
#define xmlFreeTextWriter ZENTREL_LAZY(::xmllib::kLibraries, xmlFreeTextWriter)
#define xmlInitParser ZENTREL_LAZY(::xmllib::kLibraries, xmlInitParser)
#define xmlNewTextWriter ZENTREL_LAZY(::xmllib::kLibraries, xmlNewTextWriter)
#define xmlNodeGetContent ZENTREL_LAZY(::xmllib::kLibraries, xmlNodeGetContent)
#define xmlOutputBufferClose ZENTREL_LAZY(::xmllib::kLibraries, xmlOutputBufferClose)
#define xmlOutputBufferCreateIO ZENTREL_LAZY(::xmllib::kLibraries, xmlOutputBufferCreateIO)
#define xmlParseDocument ZENTREL_LAZY(::xmllib::kLibraries, xmlParseDocument)
#define xmlSAX2EndElementNs ZENTREL_LAZY(::xmllib::kLibraries, xmlSAX2EndElementNs)
#define xmlSAX2StartElementNs ZENTREL_LAZY(::xmllib::kLibraries, xmlSAX2StartElementNs)
#define xmlStopParser ZENTREL_LAZY(::xmllib::kLibraries, xmlStopParser)
#define xmlTextWriterEndDocument ZENTREL_LAZY(::xmllib::kLibraries, xmlTextWriterEndDocument)
#define xmlTextWriterFlush ZENTREL_LAZY(::xmllib::kLibraries, xmlTextWriterFlush)
#define xmlTextWriterFullEndElement ZENTREL_LAZY(::xmllib::kLibraries, xmlTextWriterFullEndElement)
#define xmlTextWriterStartDocument ZENTREL_LAZY(::xmllib::kLibraries, xmlTextWriterStartDocument)
#define xmlTextWriterStartElement ZENTREL_LAZY(::xmllib::kLibraries, xmlTextWriterStartElement)
#define xmlTextWriterWriteString ZENTREL_LAZY(::xmllib::kLibraries, xmlTextWriterWriteString)
#define xmlUnlinkNode ZENTREL_LAZY(::xmllib::kLibraries, xmlUnlinkNode)
