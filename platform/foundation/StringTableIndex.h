// Which table of the base language answers a key, known without reading any table: the index is
// made from Resources/en.lproj when the program is built (scripts/strings-index.py), so a lookup
// loads the one table it answers from. A key the index does not know (a table edited since the
// build, a key only a translation has) is looked up in every table, as before.
#pragma once
#include <string_view>

class StringTableIndex {
 public:
  // The table's name without ".strings" ("Extensions"), or null when the index lacks the key.
  static const char* tableOf(std::string_view key);
};
