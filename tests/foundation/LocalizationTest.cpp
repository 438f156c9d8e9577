/*
 * Checks how a text is found for a language: parsing .strings tables, lookup through the index
 * with English as fallback, plural forms, and the choice of language and locale at start. Some
 * cases write small tables to a temporary folder and point Localization at it, others read the
 * shipped ones. Language, resource folder and current locale are process-wide, so a case sets what
 * it needs before its lookups. The start-up case also drives the environment variables, which
 * SystemLocale saves and puts back.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/PluralText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/StringTableIndex.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

class LocalizationTest : public ZentrelTest {
 protected:
  // Makes the language folder when it is absent and replaces a file of the same name.
  void write(const std::string& language, const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(resources.path()) / (language + ".lproj"));
    std::ofstream(fs::path(resources.path()) / (language + ".lproj") / file) << text;
  }
  TempDir resources;
};

TEST_F(LocalizationTest, ParsesEntriesEscapesAndComments) {
  // Backslashes are doubled for C++, so the parser sees escapes such as \" and \n. The text starts
  // with a UTF-8 byte order mark, which must not become part of the first key.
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
  // One each for Close, the quoted key, unicode, same line, bare_key, the %d text and alone; the
  // comments add none.
  EXPECT_EQ(table.size(), 7u);
  EXPECT_EQ(table["Close"], "Close");
  EXPECT_EQ(table["quote \"x\""], "line\nbreak \\ tab\t");
  EXPECT_EQ(table["unicode"], "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(table["same line"], "ok");
  EXPECT_EQ(table["bare_key"], "bare");
  // A key without a value stands for itself.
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
    // "a" is complete before the error in each text, so it must survive: a damaged table still
    // answers with what came before the damage.
    EXPECT_EQ(table["a"], "1");
  }
}

TEST_F(LocalizationTest, LooksUpCurrentLanguageThenEnglishThenKey) {
  // Manual is left out of the Russian table and Remote sits in a second English file, so the cases
  // below reach the fallback and the merging of files.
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
    // The same key is asked under several languages in turn, so an answer kept from the round
    // before would show up as a wrong text.
    Localization::setLanguage(c.language);
    EXPECT_EQ(L(c.key), c.expected) << c.language << " " << c.key;
  }
}

// A lookup reads the one table the index places its key in; only a key it does not place reads
// every table. A damaged table says when it was read.
TEST_F(LocalizationTest, AKeyReadsOnlyTheTableItsIndexNames) {
  // The case rests on the shipped index placing this key in Extensions; if it no longer did, the
  // checks below would prove nothing, so the test stops here.
  ASSERT_STREQ(StringTableIndex::tableOf("%@ started."), "Extensions");
  write("en", "Extensions.strings", "\"%@ started.\" = \"%@ is on.\";");
  // The broken entry is a tripwire: reading this file logs that it is damaged, so the log tells
  // whether it was read. Remote stands before the break and is still found.
  write("en", "Sync.strings", "\"Remote\" = \"Remote server\"; \"broken\" = ;");
  write("ru", "Extensions.strings", "\"Other\" = \"Другое\";");
  write("ru", "Sync.strings", "\"broken\" = ;");
  Localization::setResourceDirectory(resources.path());
  // Must come before the first lookup, or a read of Sync.strings would go unseen.
  auto log = Log::addCaptureLogger();

  EXPECT_EQ(LFormat("%@ started.", "Work"), "Work is on.");
  EXPECT_FALSE(log->contains("Sync.strings")) << "a table the key is not in was read";
  // A key the index does not know, or a table that lacks its key, reads every table.
  EXPECT_EQ(L("Remote"), "Remote server");
  EXPECT_TRUE(log->contains("en.lproj/Sync.strings is damaged"));
  Localization::setLanguage("ru");
  // The damage message for the Russian Sync.strings shows that the other Russian tables were tried
  // before English.
  EXPECT_EQ(L("%@ started."), "%@ is on.");  // the translation lacks it: English answers
  EXPECT_TRUE(log->contains("ru.lproj/Sync.strings is damaged"));
}

// The index made at build time places every key of the shipped English tables in the table that
// answers it (the later by name, where two have it).
TEST_F(LocalizationTest, TheIndexPlacesEveryShippedKeyInItsTable) {
  const fs::path folder = fs::path(Localization::resourceDirectory()) / "en.lproj";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".strings") files.push_back(entry.path());
  // Directory order is not defined. Sorting makes the later name overwrite owner[key] below, so a
  // key in two files gets the same owner as in the index.
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> owner;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Localization::Table table;
    ASSERT_TRUE(Localization::parseStrings(text, table)) << file;
    for (const auto& [key, value] : table) owner[key] = file.stem().string();
  }
  // Without a lower bound the loop below would pass on an empty folder.
  ASSERT_GT(owner.size(), 100u);
  for (const auto& [key, table] : owner) {
    const char* indexed = StringTableIndex::tableOf(key);
    // tableOf gives nullptr for an unknown key, which must not be compared as a string; "(none)"
    // turns it into a readable failure.
    EXPECT_EQ(indexed ? indexed : "(none)", table) << key;
  }
  EXPECT_EQ(StringTableIndex::tableOf("no such key in any table"), nullptr);
}

// A key the index lacks is answered with itself without reading any table, so the index must
// know every key of every shipped language, including those only a translation has; and a
// translated key the index places is answered in each language.
TEST_F(LocalizationTest, EveryKeyOfEveryShippedLanguageIsIndexed) {
  const fs::path resources = Localization::resourceDirectory();
  size_t keys = 0;
  for (const auto& lproj : fs::directory_iterator(resources)) {
    if (lproj.path().extension() != ".lproj") continue;
    for (const auto& file : fs::directory_iterator(lproj.path())) {
      if (file.path().extension() != ".strings") continue;
      std::ifstream in(file.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      Localization::Table table;
      Localization::parseStrings(text, table);
      for (const auto& [key, value] : table) {
        // A key counts once for each table that has it, so the total below runs over all languages
        // and shows that the translations were really walked.
        ++keys;
        EXPECT_NE(StringTableIndex::tableOf(key), nullptr) << file.path() << ": " << key;
      }
    }
  }
  EXPECT_GT(keys, 1000u);
  Localization::setLanguage("ja");
  // The Japanese text must differ from the key, since getting the key back is also what a failed
  // lookup looks like.
  EXPECT_NE(LocalizedString("Close"), "Close");
  EXPECT_EQ(LocalizedString("Started %activity%"), "Started %activity%");
}

TEST_F(LocalizationTest, ProjectTablesAreFoundAndResetReturnsToEnglish) {
  EXPECT_TRUE(fs::is_directory(Localization::resourceDirectory()));
  EXPECT_EQ(LocalizedString("Close"), "Close");
  // Moves away from English first, so that the check after reset cannot pass by itself.
  Localization::setLanguage("ru");
  Localization::reset();
  EXPECT_EQ(Localization::language(), "en");
}

// A counted text takes the plural form the language gives the count, with the count put in.
TEST_F(LocalizationTest, ACountedTextTakesTheLanguagesPluralForm) {
  struct Case {
    const char* language;
    long long count;
    const char* text;
  };
  // Russian goes by the last digits: 1 and 21 share a form, 2 and 24 another, but 11, 12 and 111
  // go with 5. Italian treats 21 as a plain plural. Arabic has separate forms here for 0, 1, 3, 11
  // and 100, while Japanese uses one form and puts the count after the noun.
  const Case cases[] = {
      {"en", 1, "1 activity type"},        {"en", 0, "0 activity types"},
      {"en", 2, "2 activity types"},       {"en", 11, "11 activity types"},
      {"es", 1, "1 tipo de actividad"},    {"es", 3, "3 tipos de actividad"},
      {"it", 1, "1 tipo di attività"},     {"it", 21, "21 tipi di attività"},
      {"ru", 1, "1 тип занятий"},          {"ru", 21, "21 тип занятий"},
      {"ru", 2, "2 типа занятий"},         {"ru", 24, "24 типа занятий"},
      {"ru", 5, "5 типов занятий"},        {"ru", 11, "11 типов занятий"},
      {"ru", 12, "12 типов занятий"},      {"ru", 111, "111 типов занятий"},
      {"ar", 0, "0 من أنواع الأنشطة"},     {"ar", 1, "1 نوع نشاط"},
      {"ar", 3, "3 أنواع أنشطة"},          {"ar", 11, "11 نوعًا من الأنشطة"},
      {"ar", 100, "100 نوع نشاط"},         {"ja", 1, "アクティビティタイプ 1 件"},
      {"zh-hans", 2, "2 个活动类型"},
  };
  for (const Case& c : cases) {
    Localization::setLanguage(c.language);
    // The key is the English text with %d in every language; the count both picks the form and
    // fills the placeholder.
    EXPECT_EQ(LCount("%d activity types", c.count), c.text) << c.language << " " << c.count;
  }
}

// The environment of the system language, restored when the case ends.
class SystemLocale {
 public:
  // Clears all four variables before setting the given ones, so a value from the machine running
  // the tests, such as LC_ALL, cannot decide the result. A null argument leaves its variable
  // unset.
  explicit SystemLocale(const char* zentrelLocale, const char* lang = nullptr) {
    for (const char* name : kNames) {
      const char* was = std::getenv(name);
      // Copied into a string because the pointer from getenv may not survive the unsetenv below;
      // nullopt marks a variable that was not set, which differs from an empty one.
      saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
      unsetenv(name);
    }
    if (zentrelLocale) setenv("ZENTREL_LOCALE", zentrelLocale, 1);
    if (lang) setenv("LANG", lang, 1);
    // The current locale is reset only after the variables are in place, so that it is worked out
    // from the new values.
    Locale::resetCurrentLocale();
  }
  // Puts back each variable, or unsets it if it was absent, then resets the locale again. Objects
  // may overlap in one scope: they are destroyed in reverse order, so the inner one restores the
  // outer one's values first.
  ~SystemLocale() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    Locale::resetCurrentLocale();
  }

 private:
  static constexpr const char* kNames[] = {"ZENTREL_LOCALE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // The names are kept as bare pointers, which is fine for the literals in kNames as they live as
  // long as the program.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(LocalizationTest, RequestedLanguagesMapToTheShippedTables) {
  // Encoding and region are dropped and both - and _ separate. Chinese is the exception, where
  // script or region picks the table: TW and HK give zh-hant, CN and plain zh give zh-hans. An
  // empty result means no tables for that language.
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "ru"},
      {"ru_RU.UTF-8", "ru"},
      {"ja-JP", "ja"},
      {"zh-Hans", "zh-hans"},
      {"zh_CN", "zh-hans"},
      {"zh", "zh-hans"},
      {"zh-Hant", "zh-hant"},
      {"zh_TW", "zh-hant"},
      {"zh_HK.UTF-8", "zh-hant"},
      {"es_MX", "es"},
      {"ar_EG", "ar"},
      {"en_GB", "en"},
      {"de_DE", ""},
      {"", ""},
  };
  for (auto [requested, expected] : cases)
    EXPECT_EQ(LanguageChoice::supportedLanguage(requested), expected) << requested;
}

TEST_F(LocalizationTest, TheStoredChoiceWinsAtStartAndSystemFollowsTheEnvironment) {
  UserDefaults& standard = UserDefaults::standardUserDefaults();
  // The stored choice gives the language and the system keeps giving the region, so "ja" under
  // en_US becomes ja_US. A system language without tables gives English texts but keeps its own
  // locale, as de_DE shows, while C.UTF-8 ends up as en_US.
  const struct {
    const char* zentrelLocale;
    const char* lang;
    std::vector<std::string> stored;  // empty: no stored choice
    bool honour;
    const char* language;
    const char* locale;
  } cases[] = {
      {"en_US", nullptr, {"ja"}, true, "ja", "ja_US"},
      {"en_GB", nullptr, {"zh-hant"}, true, "zh-hant", "zh_Hant_GB"},
      {"ru_RU", nullptr, {}, true, "ru", "ru_RU"},            // System
      {nullptr, "ru_RU.UTF-8", {}, true, "ru", "ru_RU"},      // System from LANG
      {"ru_RU", nullptr, {"xx", "es"}, true, "es", "es_RU"},  // first one with tables
      {"de_DE", nullptr, {}, true, "en", "de_DE"},            // no German texts: own formats
      {"ru_RU", nullptr, {"en"}, true, "en", "en_RU"},
      {"en_US", nullptr, {"ja"}, false, "en", "en_US"},  // extensions follow the system
      // Arabic reads its dates and numbers in the Latin digits of the timers.
      {"en_US", nullptr, {"ar"}, true, "ar", "ar_US@numbers=latn"},
      {"ar_EG", nullptr, {}, true, "ar", "ar_EG@numbers=latn"},
      {nullptr, "C.UTF-8", {}, true, "en", "en_US"},
  };
  for (const auto& c : cases) {
    // Lives for one round, so each case starts from its own environment and leaves none of it to
    // the next.
    SystemLocale system(c.zentrelLocale, c.lang);
    if (c.stored.empty()) {
      // The defaults outlast the round, so a choice stored by the case before has to be removed
      // for "no stored choice" to hold.
      standard.removeObjectForKey(LanguageChoice::kPreferredLanguagesKey);
    } else {
      // Stored as a list in order of preference; in the case of "xx" and "es" the first has no
      // tables and is passed over.
      Value::Array codes;
      for (const auto& code : c.stored) codes.emplace_back(code);
      standard.setObject(Value(codes), LanguageChoice::kPreferredLanguagesKey);
    }
    LanguageChoice::applyAtStart(c.honour);
    EXPECT_EQ(Localization::language(), c.language) << c.language;
    EXPECT_EQ(Locale::currentLocale().localeIdentifier(), c.locale) << c.language;
  }
  // Texts and dates follow: Russian month names under the Russian texts.
  SystemLocale system("ru_RU");
  standard.removeObjectForKey(LanguageChoice::kPreferredLanguagesKey);
  // Run again after the environment and the stored choice have changed, since language and locale
  // are settled in this call.
  LanguageChoice::applyAtStart();
  EXPECT_EQ(L("tab.category"), "Типы");
  // LLLL is the month name standing alone, so Russian gives "март" and not the "марта" used beside
  // a day number.
  EXPECT_EQ(DateFormatter("LLLL").stringFromDate(Date(kPinnedNow)), "март");
  // An Arabic clock is written with the digits the timers use.
  SystemLocale arabic("ar_EG");
  LanguageChoice::applyAtStart();
  const std::string time = DateFormatter("HH:mm").stringFromDate(Date(kPinnedNow));
  // Counts bytes: Arabic-Indic digits take two bytes each in UTF-8, so a time written with them
  // would be nine long, not five.
  EXPECT_EQ(time.size(), 5u) << time;
  // Also rules out any other sign in the text, such as a direction mark.
  EXPECT_EQ(time.find_first_not_of("0123456789:"), std::string::npos) << time;
}
