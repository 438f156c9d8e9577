#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Localization.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

class LocalizationTest : public ZentrelTest {
 protected:
  void write(const std::string& language, const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(resources.path()) / (language + ".lproj"));
    std::ofstream(fs::path(resources.path()) / (language + ".lproj") / file) << text;
  }
  TempDir resources;
};

TEST_F(LocalizationTest, ParsesEntriesEscapesAndComments) {
  const char* text =
      "\xEF\xBB\xBF/* header\n comment */\n"
      "\"Close\" = \"Close\";\n"
      "// a line comment\n"
      "\"quote \\\"x\\\"\" = \"line\\nbreak \\\\ tab\\t\";\n"
      "\"unicode\"=\"\\U00e9t\\u00E9\"; /* trailing */ \"same line\" = \"ok\" ;\n"
      "bare_key = \"bare\";\n"
      "\"%d activity types\" = \"%d activity types\";\n"
      "\"alone\";\n";
  Localization::Table table;
  std::string error;
  ASSERT_TRUE(Localization::parseStrings(text, table, &error)) << error;
  EXPECT_EQ(table.size(), 7u);
  EXPECT_EQ(table["Close"], "Close");
  EXPECT_EQ(table["quote \"x\""], "line\nbreak \\ tab\t");
  EXPECT_EQ(table["unicode"], "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(table["same line"], "ok");
  EXPECT_EQ(table["bare_key"], "bare");
  EXPECT_EQ(table["alone"], "alone");
}

TEST_F(LocalizationTest, SyntaxErrorsKeepEarlierEntriesAndNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", "line 3"},  // missing ';'
      {"\"a\" = \"1\";\n\"b\" = \"unterminated", "unterminated string"},
      {"\"a\" = \"1\";\n/* open comment", "unterminated comment"},
      {"\"a\" = \"1\";\n\"b\" = ;", "expected a string"},
  };
  for (auto [text, message] : cases) {
    Localization::Table table;
    std::string error;
    EXPECT_FALSE(Localization::parseStrings(text, table, &error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
    EXPECT_EQ(table["a"], "1");
  }
}

TEST_F(LocalizationTest, LooksUpCurrentLanguageThenEnglishThenKey) {
  write("en", "Core.strings", "\"Close\" = \"Close\"; \"Manual\" = \"Manual\";");
  write("en", "Sync.strings", "\"Remote\" = \"Remote server\";");
  write("ru", "Core.strings", "\"Close\" = \"Закрыть\";");
  Localization::setResourceDirectory(resources.path());

  const struct {
    const char* language;
    const char* key;
    const char* expected;
  } cases[] = {
      {"en", "Close", "Close"},
      {"en", "Remote", "Remote server"},  // merged tables
      {"ru", "Close", "Закрыть"},
      {"ru", "Manual", "Manual"},  // falls back to en
      {"ru", "Unknown key", "Unknown key"},
      {"it", "Close", "Close"},  // no tables at all
  };
  for (const auto& c : cases) {
    Localization::setLanguage(c.language);
    EXPECT_EQ(L(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST_F(LocalizationTest, ProjectTablesAreFoundAndResetReturnsToEnglish) {
  EXPECT_TRUE(fs::is_directory(Localization::resourceDirectory()));
  EXPECT_EQ(LocalizedString("Close"), "Close");
  Localization::setLanguage("ru");
  Localization::reset();
  EXPECT_EQ(Localization::language(), "en");
}
