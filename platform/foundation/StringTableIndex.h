// Which table answers a key, known without reading any table: the index is made from the tables of
// Resources/*.lproj when the program is built (scripts/strings-index.py), the base language's
// first, so a lookup loads the one table it answers from. A key no table of any language has is
// not in the index: the lookup answers it with the key itself and reads nothing. Tables read from
// elsewhere (a resource folder set at run time, ZENTREL_RESOURCES) are not indexed and are read
// whole.
#pragma once
#include <string_view>

class StringTableIndex {
 public:
  // The table's name without ".strings" ("Extensions"), or null when the index lacks the key.
  static const char* tableOf(std::string_view key);
};
