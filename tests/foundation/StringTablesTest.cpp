// The shipped string tables: every language carries every table and key of the English base, and a
// translation keeps the format specifiers of its English text in number and order, so the values
// the code passes in land where the sentence expects them. A translation may add the plural forms
// of its language to a counted text.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Localization.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> specifiers(const std::string& text) {
  static const std::regex spec(
      R"(%(\d+\$)?[-+ #0']*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|q|z|t|j|L)?[@dDiuUxXoOfFeEgGcCsSpaA%])");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), spec); it != std::sregex_iterator();
       ++it) {
    if (it->str() != "%%") found.push_back(it->str());
  }
  return found;
}

Localization::Table load(const fs::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Localization::Table table;
  if (!Localization::parseStrings(text.str(), table, &error)) error = file.string() + ": " + error;
  return table;
}
}  // namespace

TEST(StringTablesTest, SpecifiersAreFoundInOrder) {
  EXPECT_EQ(specifiers("%d min"), (std::vector<std::string>{"%d"}));
  EXPECT_EQ(specifiers("00:%.2d:%.2d"), (std::vector<std::string>{"%.2d", "%.2d"}));
  EXPECT_EQ(specifiers("100%% of '%@' in %lld"), (std::vector<std::string>{"%@", "%lld"}));
  EXPECT_TRUE(specifiers("< 1m").empty());
}

TEST(StringTablesTest, EveryLanguageMatchesTheEnglishTables) {
  const fs::path root = Localization::resourceDirectory();
  const fs::path base = root / "en.lproj";
  ASSERT_TRUE(fs::is_directory(base)) << base;

  std::set<std::string> languages;
  for (const auto& entry : fs::directory_iterator(root)) {
    const fs::path& p = entry.path();
    if (entry.is_directory() && p.extension() == ".lproj" && p.stem() != "en")
      languages.insert(p.stem().string());
  }
  EXPECT_EQ(languages, (std::set<std::string>{"ar", "es", "it", "ja", "ru", "zh-hans", "zh-hant"}));

  for (const auto& entry : fs::directory_iterator(base)) {
    if (entry.path().extension() != ".strings") continue;
    const std::string name = entry.path().filename().string();
    std::string error;
    const Localization::Table english = load(entry.path(), error);
    ASSERT_TRUE(error.empty()) << error;
    for (const std::string& language : languages) {
      const fs::path file = root / (language + ".lproj") / name;
      ASSERT_TRUE(fs::exists(file)) << file;
      const Localization::Table table = load(file, error);
      ASSERT_TRUE(error.empty()) << error;
      for (const auto& [key, text] : english) {
        auto it = table.find(key);
        if (it == table.end()) {
          ADD_FAILURE() << language << "/" << name << " lacks \"" << key << "\"";
          continue;
        }
        EXPECT_FALSE(it->second.empty()) << language << "/" << name << " \"" << key << "\"";
        EXPECT_EQ(specifiers(it->second), specifiers(text))
            << language << "/" << name << " \"" << key << "\" = \"" << it->second << "\"";
      }
      for (const auto& [key, text] : table) {
        if (english.count(key)) continue;
        // Beyond the English keys a translation carries the plural forms its language has and
        // English lacks ("%d activity types|few"), with the counted text's specifiers.
        const size_t bar = key.rfind('|');
        const std::string counted = bar == std::string::npos ? key : key.substr(0, bar);
        const std::string category = bar == std::string::npos ? "" : key.substr(bar + 1);
        const bool form = english.count(counted) &&
                          std::set<std::string>{"zero", "two", "few", "many"}.count(category);
        EXPECT_TRUE(form) << language << "/" << name << " has extra \"" << key << "\"";
        if (form) {
          EXPECT_EQ(specifiers(text), specifiers(english.at(counted)))
              << language << "/" << name << " \"" << key << "\" = \"" << text << "\"";
        }
      }
    }
  }
}
