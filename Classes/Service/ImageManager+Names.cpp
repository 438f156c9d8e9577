// The icon name check, apart from the image manager's drawing so that processes that only check
// names (the extensions' data layer) do not carry the drawing code.
#include "Classes/Service/ImageManager.h"

bool ImageManager::isValidIconName(const std::string& name) {
  if (name.empty() || name == ".") return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;  // "cat_<n>", GUIDs and pack file names are all plain names
}
