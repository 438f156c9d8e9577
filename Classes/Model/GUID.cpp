#include "Classes/Model/GUID.h"

#include <cctype>

#include "platform/foundation/UUID.h"

std::string generateGUID() {
  std::string s = UUID::UUIDString();
  // Identities are compared as exact strings, so upper case is guaranteed here too.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
