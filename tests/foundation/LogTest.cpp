/*
 * Checks the logging layer: how a message becomes a line of text, which messages pass the level
 * filter, and how log files are rolled, named and deleted. Messages go in through the ZLOG macros
 * and are read back from a capture logger or from files in a temporary folder. The clock is
 * pinned, so expected times are exact and days pass through Clock::advance. Loggers and level are
 * shared state: a case counts on starting with no loggers and every level let through.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/LogFileManager.h"
#include "platform/foundation/LogFormatter.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

class LogTest : public ZentrelTest {
 protected:
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(LogTest, FormatterFillsTheSixFieldsInOrder) {
  LogFormatter formatter;
  LogMessage m{4,
               Date(kPinnedNow + 0.0456),
               "/src/Classes/Service/LogService.cpp",
               "startForCategory",
               120,
               "4711",
               "started Work"};
  // The fraction is cut, not rounded: 0.0456 s is 45.6 ms and prints as 045. The path loses its
  // folders and extension, and the 120 is not printed.
  EXPECT_EQ(formatter.formatLogMessage(m),
            "2026/03/02 09:00:00:045 [INFO][LogService startForCategory][4711] started Work");

  setZone("Europe/Berlin");  // the process's zone, not UTC
  // Fifteen hours after 09:00 UTC is midnight, which Berlin in winter, an hour ahead, shows as
  // 01:00 on March 3; .999 must not round up into the next second.
  m.timestamp = Date(kPinnedNow + 15 * 3600 + 0.999);
  EXPECT_EQ(LogFormatter::timestamp(m.timestamp), "2026/03/03 01:00:00:999");
}

TEST_F(LogTest, LevelWordsAndFileNames) {
  // Only a single known flag has a word of its own: 0 and the combination 3 (1 and 2 together)
  // fall back to VERBOSE.
  const std::pair<int, const char*> words[] = {{1, "ERROR"},  {2, "WARN"},     {4, "INFO"},
                                               {8, "DEBUG"},  {16, "VERBOSE"}, {0, "VERBOSE"},
                                               {3, "VERBOSE"}};
  for (auto [flag, word] : words) EXPECT_EQ(LogFormatter::levelWord(flag), word) << flag;
  // Only the last extension goes, so c.tar.gz gives c.tar, and a leading dot does not count as the
  // start of one.
  const std::pair<const char*, const char*> files[] = {{"a/b/File.cpp", "File"},
                                                       {"File.h", "File"},
                                                       {"dir/noext", "noext"},
                                                       {"a.b/c.tar.gz", "c.tar"},
                                                       {".hidden", ".hidden"}};
  for (auto [path, name] : files) EXPECT_EQ(LogFormatter::fileName(path), name) << path;
}

TEST_F(LogTest, MacrosCaptureLocationAndHonourTheLevel) {
  auto capture = Log::addCaptureLogger();
  ZLOG_ERROR("failed {} of {}", 1, "two");
  ZLOG_WARN("careful");
  ZLOG_INFO("info");
  ZLOG_DEBUG("debug");
  ZLOG_VERBOSE("verbose");
  auto lines = capture->lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(2026/03/02 09:00:00:000 \[ERROR\]\[LogTest TestBody\]\[\d+\] )"
                           R"(failed 1 of two)")))
      << lines[0];
  EXPECT_NE(lines[1].find("[WARN]"), std::string::npos);
  EXPECT_NE(lines[4].find("[VERBOSE]"), std::string::npos);

  capture->clear();
  Log::setLevel(LogLevel::Warning);
  int evaluated = 0;
  auto count = [&] { return ++evaluated; };
  // count() runs only if the macro evaluates its arguments, so the final 1 shows that the filtered
  // INFO call skipped them and the WARN call evaluated them once.
  ZLOG_INFO("not formatted {}", count());
  ZLOG_WARN("formatted {}", count());
  EXPECT_EQ(evaluated, 1);
  EXPECT_EQ(capture->lines().size(), 1u);
}

TEST_F(LogTest, WithoutLoggersNothingIsFormatted) {
  int evaluated = 0;
  ZLOG_ERROR("{}", ++evaluated);
  EXPECT_EQ(evaluated, 0);
}

TEST_F(LogTest, FileLoggerRollsDailyAndKeepsTheNewestFiles) {
  TempDir dir;
  auto manager = Log::addFileLogger(dir.path(), 3);
  ZLOG_INFO("day 0 morning");
  Clock::advance(3600);
  ZLOG_INFO("day 0 later");
  ASSERT_EQ(manager->sortedLogFileInfos().size(), 1u);
  // With day 0 this makes five files; the limit of 3 leaves days 4, 3 and 2, listed newest first.
  for (int day = 1; day <= 4; ++day) {
    Clock::advance(86400);
    ZLOG_INFO("day {}", day);
  }
  auto files = manager->sortedLogFileInfos();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_NE(read(files[0].filePath).find("day 4"), std::string::npos);
  EXPECT_NE(read(files[2].filePath).find("day 2"), std::string::npos);
  EXPECT_GT(files[0].creationDate, files[1].creationDate);
  EXPECT_EQ(fs::path(files[0].filePath).filename(), files[0].fileName);

  // A restart within the day goes on writing the same file.
  Log::removeAllLoggers();
  // Day 4's file was begun at 10:00, so 10:10 still falls within its day and the count stays at
  // three.
  Clock::advance(600);
  manager = Log::addFileLogger(dir.path(), 3);
  ZLOG_INFO("after restart");
  files = manager->sortedLogFileInfos();
  ASSERT_EQ(files.size(), 3u);
  const std::string newest = read(files[0].filePath);
  EXPECT_NE(newest.find("day 4"), std::string::npos);
  EXPECT_NE(newest.find("after restart"), std::string::npos);
}

TEST_F(LogTest, FileManagerIgnoresForeignFilesAndNamesRoundTrip) {
  TempDir dir;
  std::ofstream(fs::path(dir.path()) / "notes.txt") << "keep me";
  LogFileManager manager(dir.path(), 1);
  const Date when(kPinnedNow + 0.25);
  // The name must keep the fraction, here a quarter second, for the date to come back equal.
  EXPECT_EQ(LogFileManager::dateFromFileName(LogFileManager::fileNameForDate(when)), when);
  EXPECT_FALSE(LogFileManager::dateFromFileName("zentrel 2026-03-02.log").has_value());
  // Another program's files carry its own name and are not taken for the application's.
  const std::string widgets = LogFileManager::fileNameForDate(when, "dawnpane");
  EXPECT_EQ(widgets.rfind("dawnpane 2026-", 0), 0u) << widgets;
  EXPECT_EQ(LogFileManager::dateFromFileName(widgets, "dawnpane"), when);
  EXPECT_FALSE(LogFileManager::dateFromFileName(widgets).has_value());
  manager.createNewLogFile(when);
  manager.createNewLogFile(when);  // same instant: a second file, the first one deleted
  EXPECT_EQ(manager.sortedLogFileInfos().size(), 1u);
  EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "notes.txt"));
}
