#include "Classes/Model/GUID.h"

#include "platform/foundation/UUID.h"

std::string generateGUID() {
  // Identities are compared as exact strings, so upper case is guaranteed here too.
  return upperCasedGUID(UUID::UUIDString());
}

std::string upperCasedGUID(std::string guid) {
  for (char& c : guid)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return guid;
}

bool isPresentGUID(const std::optional<std::string>& guid) {
  return guid.has_value() && !guid->empty();
}
