// The shipped `zentrel` on a fresh home: what its start-up does, read back from its own rolling log
// and the home it leaves behind, and what survives into the next start.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cloudkit/CloudDatabase.h"
#include "platform/foundation/Home.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

class LaunchBinaryTest : public ZentrelTest {
 protected:
  BinaryRun zentrel(const std::string& script,
                    const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return runBinary(home(), "app/zentrel", "", script, env);
  }
  std::vector<std::string> log() { return logLines(home() + "/Documents"); }
  // Index of the first log line containing `text` at or after `from`; -1 when none.
  static long find(const std::vector<std::string>& lines, const std::string& text, long from = 0) {
    for (long i = std::max(0L, from); i < long(lines.size()); ++i)
      if (lines[size_t(i)].find(text) != std::string::npos) return i;
    return -1;
  }
};

TEST_F(LaunchBinaryTest, FreshHomeRunsEveryLaunchStepInOrderWithTheWatchSessionAndStaysQuiet) {
  BinaryRun run = zentrel("quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // Debug and info go to the rolling files only; nothing went wrong, so the terminal is quiet.
  EXPECT_EQ(run.err, "");

  const std::vector<std::string> lines = log();
  std::vector<std::string> steps;
  const std::string marker = "Launch step: ";
  for (const auto& line : lines)
    if (auto at = line.find(marker); at != std::string::npos)
      steps.push_back(line.substr(at + marker.size()));
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "analytics",       "crashReporting",   "socialKit",
                       "orientation",     "logging",          "passcodeDefaults",
                       "secondAnalytics", "leftToRightLayout", "messageChannel",
                       "notificationPermission", "window",   "navigationBarLook",
                       "dataLayer",       "tabBar",           "backupTimer",
                       "makeKeyAndVisible", "observers",      "watchSession",
                       "features",        "widgets",          "liveActivities",
                       "cloudSubscriptions", "ratingPrompt"}));
  // The watch session really starts (on its own queue): activated, and the data sent.
  const long watchStep = find(lines, marker + "watchSession");
  EXPECT_GE(find(lines, "Set up watch connection", watchStep), 0);
  EXPECT_GE(find(lines, "activationDidCompleteWithState: 2", watchStep), 0);
  EXPECT_GE(find(lines, "sendWatchData", watchStep), 0);

  // The push subscriptions are kept in the home under fixed ids; a second start adds none.
  Home::setRoot(home());
  auto ids = [] {
    std::vector<std::string> out;
    for (const auto& s : CloudDatabase::privateDatabase().subscriptions())
      out.push_back(s.recordType + " " + s.subscriptionID);
    return out;
  };
  const std::vector<std::string> expected{"WidgetUpdate zentrel-WidgetUpdate",
                                          "SiriUpdate zentrel-SiriUpdate"};
  EXPECT_EQ(ids(), expected);
  ASSERT_EQ(zentrel("quit\n").status, 0);
  EXPECT_EQ(ids(), expected);
  const std::vector<std::string> again = log();
  EXPECT_EQ(std::count_if(again.begin(), again.end(),
                          [](const std::string& l) {
                            return l.find("Saved subscription zentrel-SiriUpdate") !=
                                   std::string::npos;
                          }),
            1);
}

TEST_F(LaunchBinaryTest, AnUnusableDatabaseIsReportedBeforeAnyLaunchStepRuns) {
  std::filesystem::create_directories(home() + "/group.com.quillmoss.zentrel2");
  std::ofstream(home() + "/group.com.quillmoss.zentrel2/database.sqlite", std::ios::trunc)
      << "plain text where the database should be";
  BinaryRun run = zentrel("quit\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot be used"), std::string::npos) << run.err;
  // No first-launch step ran, so none is remembered as done for when the file is repaired.
  EXPECT_LT(find(log(), "Launch step: "), 0);
  std::ifstream prefs(home() + "/Library/Preferences/com.quillmoss.zentrel2.plist");
  const std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored.find("runBefore"), std::string::npos);
}

TEST_F(LaunchBinaryTest, ChoicesMadeInOneRunHoldInTheNext) {
  BinaryRun first = zentrel(
      "tap Work\n"
      "alert Start\n"
      "tab 5\n"
      "tap Settings\n"
      "tap Advanced\n"
      "tap Application icon\n"
      "tap Red icon\n"
      "quit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  // A start from the Activities screen counts for the rating prompt.
  EXPECT_GE(find(log(), "Rating prompt: significant event 1"), 0);
  BinaryRun second = zentrel("tab 5\ntap Settings\ntap Advanced\nquit\n");
  EXPECT_NE(second.out.find("Application icon | Red icon"), std::string::npos) << second.out;
}

TEST_F(LaunchBinaryTest, EveryLineReachesTheTerminalWhenAskedFor) {
  BinaryRun run = zentrel("quit\n", {{"ZENTREL_LOG", "debug"}});
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("[DEBUG]"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Launch step: ratingPrompt"), std::string::npos);
}

TEST_F(LaunchBinaryTest, TheShellActsAsThePairedWatch) {
  BinaryRun run = zentrel(
      "watch start Work\n"
      "watch send\n"
      "wait 60\n"
      "watch pause Work\n"
      "watch start Sleep\n"
      "watch send\n"
      "watch start Reading\n"
      "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // Started on the watch, then merged: the phone lists it, and tells the watch it runs.
  EXPECT_NE(run.out.find("  Work | running | not sent\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("sent 1, the phone answered success"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  Work | running | on the phone\n"), std::string::npos) << run.out;
  // Paused there and another started: after the second batch the phone has both.
  EXPECT_NE(run.out.find("sent 2, the phone answered success"), std::string::npos) << run.out;
  const auto after = run.out.substr(run.out.rfind("> watch send"));
  EXPECT_NE(after.find("  Work | paused | on the phone\n"), std::string::npos) << after;
  EXPECT_NE(after.find("  Sleep | running | on the phone\n"), std::string::npos) << after;
  EXPECT_NE(run.out.find("? the watch has no type named Reading"), std::string::npos) << run.out;
}

}  // namespace
