// The entry points of the plain readers: they need the platform library only.
#include <string>
#include <string_view>

#include "fuzz/entries/FuzzEntries.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace fuzzentry {

int propertyList(const uint8_t* data, size_t size) {
  Value value;
  if (PropertyList::readXML(std::string_view(reinterpret_cast<const char*>(data), size), &value)) {
    // What was read can be written and read again.
    const std::string xml = PropertyList::writeXML(value);
    if (!xml.empty()) PropertyList::readXML(xml, &value);
  }
  return 0;
}

int strings(const uint8_t* data, size_t size) {
  Localization::Table table;
  Localization::parseStrings(std::string_view(reinterpret_cast<const char*>(data), size), table);
  return 0;
}

}  // namespace fuzzentry
