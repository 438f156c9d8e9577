#include "platform/foundation/Localization.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/FileRead.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/StringTableIndex.h"

namespace fs = std::filesystem;

namespace {
// The tables of one language, each loaded when a key first needs it.
struct LanguageTables {
  std::map<std::string, Localization::Table, std::less<>> byName;
  // Every table merged in name order (a later one wins), made when a key is not found where
  // the index says; empty until then.
  std::optional<Localization::Table> merged;
};

struct State {
  std::mutex mutex;
  std::string language = Localization::kBaseLanguage;
  std::string resourceOverride;
  std::map<std::string, LanguageTables, std::less<>> languages;
};

State& state() {
  static State* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([] { Localization::reset(); });
    return made;
  }();
  return *s;
}

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A small cursor over the table text that tracks the line for error messages.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // UTF-8 byte order mark
  }

  // Skips white space and comments; false on an unterminated comment.
  bool skip() {
    for (;;) {
      while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) advance();
      if (s_.substr(pos_, 2) == "//") {
        while (pos_ < s_.size() && s_[pos_] != '\n') advance();
      } else if (s_.substr(pos_, 2) == "/*") {
        size_t end = s_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) return fail("unterminated comment");
        while (pos_ < end + 2) advance();
      } else {
        return true;
      }
    }
  }

  bool atEnd() const { return pos_ >= s_.size(); }
  bool peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool expect(char c) {
    if (!peek(c)) return fail(std::string("expected '") + c + "'");
    advance();
    return true;
  }

  // A quoted string with escapes, or a bare word of letters, digits and "_.-".
  bool token(std::string& out) {
    out.clear();
    if (!peek('"')) {
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                  s_[pos_] == '_' || s_[pos_] == '.' || s_[pos_] == '-')) {
        out += s_[pos_];
        advance();
      }
      return out.empty() ? fail("expected a string") : true;
    }
    advance();
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_];
      advance();
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) break;
      char e = s_[pos_];
      advance();
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '\'':
          out += '\'';
          break;
        case 'U':
        case 'u': {
          uint32_t cp = 0;
          for (int i = 0; i < 4; ++i) {
            if (pos_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
              return fail("bad \\U escape");
            }
            cp = cp * 16 + std::stoul(std::string(1, s_[pos_]), nullptr, 16);
            advance();
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          out += e;
          break;  // an unknown escape stands for the character itself
      }
    }
    if (pos_ >= s_.size()) return fail("unterminated string");
    advance();  // closing quote
    return true;
  }

  bool fail(const std::string& what) {
    error = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  std::string error;

 private:
  void advance() {
    if (s_[pos_] == '\n') ++line_;
    ++pos_;
  }
  std::string_view s_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Reads one table file into `into` (later entries win); a missing file adds nothing.
void loadTable(const fs::path& file, Localization::Table& into) {
  std::string text;
  if (!fileread::readFile(file.string(), &text)) return;
  std::string error;
  if (!Localization::parseStrings(text, into, &error)) {
    ZLOG_WARN("Strings table {} is damaged at {}", file.string(), error);
  }
}

const Localization::Table& namedTable(LanguageTables& tables, const std::string& dir,
                                      const std::string& language, std::string_view name) {
  auto it = tables.byName.find(name);
  if (it == tables.byName.end()) {
    it = tables.byName.emplace(std::string(name), Localization::Table()).first;
    loadTable(fs::path(dir) / (language + ".lproj") / (std::string(name) + ".strings"), it->second);
  }
  return it->second;
}

// Every table of one language merged; later files (by name) win on duplicate keys. Tables
// already loaded are not read again.
const Localization::Table& mergedTables(LanguageTables& tables, const std::string& dir,
                                        const std::string& language) {
  if (tables.merged) return *tables.merged;
  tables.merged.emplace();
  fs::path folder = fs::path(dir) / (language + ".lproj");
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".strings") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    for (const auto& [key, value] : namedTable(tables, dir, language, name))
      (*tables.merged)[key] = value;
  }
  return *tables.merged;
}
}  // namespace

bool Localization::parseStrings(std::string_view text, Table& into, std::string* error) {
  Parser p(text);
  std::string key, value;
  for (;;) {
    if (!p.skip()) break;
    if (p.atEnd()) return true;
    if (!p.token(key) || !p.skip()) break;
    if (p.peek(';')) {  // `"key";` stands for `"key" = "key";`
      p.expect(';');
      into[key] = key;
      continue;
    }
    if (!p.expect('=') || !p.skip() || !p.token(value) || !p.skip() || !p.expect(';')) break;
    into[key] = value;
  }
  if (error) *error = p.error;
  return false;
}

std::string Localization::localizedString(std::string_view key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::string dir =
      s.resourceOverride.empty() ? Home::resources() : s.resourceOverride;
  // The one table the index names, in the current language and then in the base language; only
  // a key it does not place (or a table that lacks it) reads every table.
  const char* indexed = StringTableIndex::tableOf(key);
  // A key no shipped table has is its own text, in every language (tables from a folder set at
  // run time are read whole).
  if (!indexed && s.resourceOverride.empty() && !std::getenv("ZENTREL_RESOURCES"))
    return std::string(key);
  for (const std::string& language : {s.language, std::string(kBaseLanguage)}) {
    LanguageTables& tables = s.languages[language];
    if (indexed) {
      const Table& table = namedTable(tables, dir, language, indexed);
      if (auto found = table.find(key); found != table.end()) return found->second;
    }
    const Table& all = mergedTables(tables, dir, language);
    if (auto found = all.find(key); found != all.end()) return found->second;
  }
  return std::string(key);
}

std::string Localization::language() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.language;
}

void Localization::setLanguage(const std::string& language) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.language = language.empty() ? kBaseLanguage : language;
}

std::string Localization::resourceDirectory() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.resourceOverride.empty() ? Home::resources() : s.resourceOverride;
}

void Localization::setResourceDirectory(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.resourceOverride = path;
  s.languages.clear();
}

void Localization::reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.language = kBaseLanguage;
  s.resourceOverride.clear();
  s.languages.clear();
}

std::string LFormat(std::string_view key, std::string_view value) {
  std::string text = Localization::localizedString(key);
  if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}
