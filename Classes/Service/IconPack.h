// One icon pack of the resource list "IconPacks.plist": its name (shown in the icon picker and
// used to order the packs), its store identifier and the names of its images. Plain value.
#pragma once
#include <string>
#include <vector>

struct IconPack {
  std::string name;
  std::string appleId;
  std::vector<std::string> files;
};
