// Localised texts from the "*.strings" tables in Resources/<language>.lproj (each subsystem keeps
// its own table; where two have a key, the later by name answers). A key is looked up in the
// current language, then in English (the base), and is itself the answer when no table has it.
// A table is read when a key first needs it: the one the key's index names (StringTableIndex),
// and every table only for a key the index does not place. Read tables are cached; thread-safe.
//
// The resource folder is Home::resources() unless a caller points lookups elsewhere.
#pragma once
#include <map>
#include <string>
#include <string_view>

class Localization {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;
  static constexpr const char* kBaseLanguage = "en";

  static std::string localizedString(std::string_view key);

  // The current language, e.g. "en", "ru", "zh-Hans"; "en" until set.
  static std::string language();
  static void setLanguage(const std::string& language);

  static std::string resourceDirectory();
  // Points lookups at another resource folder ("" returns to the default); drops loaded tables.
  static void setResourceDirectory(const std::string& path);

  // Parses the text of a .strings table: `"key" = "value";` entries with the escapes \" \\ \n \t
  // \r and \Uxxxx, /* */ and // comments. Entries before a syntax error are kept; on error
  // returns false and describes it (with the line) in *error.
  static bool parseStrings(std::string_view text, Table& into, std::string* error = nullptr);

  // Forgets the loaded tables and returns to the base language.
  static void reset();
};

// Shorthands for the common call.
inline std::string LocalizedString(std::string_view key) {
  return Localization::localizedString(key);
}
inline std::string L(std::string_view key) { return Localization::localizedString(key); }
// The localised text of `key` with its first "%@" replaced by `value`.
std::string LFormat(std::string_view key, std::string_view value);
