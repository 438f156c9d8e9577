// A running activity whose start lies ahead of now, through the real `zentrel`: the clock of the
// run that started it was ahead (the shell's `wait`), as when a person moves the start into the
// future or the device's clock is set back. Until its start it counts nothing; a stop or pause
// before it removes the activity (nothing of it ran) and says so, wherever it was asked from.
#include <ctime>
#include <optional>
#include <string>

#include "platform/sqlite/Database.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

class FutureStartThroughTheShellTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    ASSERT_EQ(runZentrel(home(), "tap Continue\nquit\n").status, 0);
  }
  std::string databasePath() const {
    return home() + "/group.com.quillmoss.zentrel2/database.sqlite";
  }
  std::optional<int64_t> query(const std::string& sql) {
    auto db = Database::open(databasePath(), nullptr, Database::OpenMode::kReadOnly);
    return db ? db->int64ForQuery(sql) : std::nullopt;
  }
  int64_t kept() { return query("SELECT COUNT(*) FROM logs WHERE is_deleted = 0").value_or(-1); }
  // Work started an hour and a half ahead of this machine's clock; the start's time of day as the
  // application writes it ("01:30 pm").
  std::string startWorkAhead() {
    ZentrelRun ahead = runZentrel(home(), "wait 5400\nopen zentrel2://start/Work\nquit\n");
    EXPECT_EQ(ahead.status, 0) << ahead.out;
    const std::optional<int64_t> start =
        query("SELECT start_date FROM logs WHERE state = 1 AND is_deleted = 0");
    EXPECT_TRUE(start);
    const std::time_t at = std::time_t(start.value_or(0));
    const std::tm local = *std::localtime(&at);
    char text[16];
    std::strftime(text, sizeof text, "%I:%M", &local);
    return std::string(text) + (local.tm_hour < 12 ? " am" : " pm");
  }
};

// The Activities screen's stop and pause: the row reads 0:00 until the start; either button then
// removes the activity and an alert names its start.
TEST_F(FutureStartThroughTheShellTest, TheRowCountsNothingAndAStopOrPauseSaysItWasNotKept) {
  for (const char* button : {"Stop", "Pause"}) {
    SCOPED_TRACE(button);
    const std::string startText = startWorkAhead();
    ZentrelRun run = runZentrel(home(), std::string("show\ntap ") + button + "\nalert " + button +
                                            "\nalert Close\nquit\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.after("show").find(" Work | 00:00 | 00\n"), std::string::npos) << run.out;
    const std::string told = run.after(std::string("alert ") + button);
    EXPECT_NE(told.find("[Alert] Work was not kept\n"), std::string::npos) << run.out;
    EXPECT_NE(told.find("It had not started yet: its start is "), std::string::npos) << run.out;
    EXPECT_NE(told.find(startText + "."), std::string::npos) << startText << "\n" << run.out;
    EXPECT_EQ(kept(), 0);
    EXPECT_EQ(run.after("alert Close").find("[Alert]"), std::string::npos) << run.out;
  }
}

// The activity editor's running interval counts nothing until the start either: it reads 0, not
// the wait as a negative time.
TEST_F(FutureStartThroughTheShellTest, TheEditorsRunningIntervalCountsNothing) {
  const std::string startText = startWorkAhead();
  ZentrelRun run = runZentrel(home(), "tap #2\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string editor = run.after("show");
  EXPECT_NE(editor.find(" | " + startText + " | 00:00:00 >"), std::string::npos) << run.out;
  EXPECT_EQ(editor.find(" | -"), std::string::npos) << run.out;
}

// A goal's time left shown on the row stands still until the start too: the goal's two hours,
// not those and the wait.
TEST_F(FutureStartThroughTheShellTest, AGoalsTimeLeftStandsStillUntilTheStart) {
  ASSERT_EQ(runZentrel(home(), "tab 3\ntap +\ntap Activity type\ntap Work\ntap Save\n"
                               "tap Goal duration\ntap #3\ntap per day\ntap Save\ntap Save\nquit\n")
                .status,
            0);
  startWorkAhead();
  ZentrelRun run = runZentrel(home(), "show\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.after("show").find(" Work | 00:00 | 00 | Time Left | 02:00:00\n"),
            std::string::npos)
      << run.out;
}

// A start whose rule stops or pauses the running activities says the same of one that had not
// started yet; a stop asked by a link, which shows no alert, leaves it in the log.
TEST_F(FutureStartThroughTheShellTest, AStartRuleSaysSoAndALinkLogsIt) {
  startWorkAhead();
  ZentrelRun run = runZentrel(home(), "tap Sleep\nalert Start\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.after("alert Start").find("[Alert] Work was not kept\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(kept(), 1);  // Sleep alone

  ASSERT_EQ(runZentrel(home(), "open zentrel2://stop/Sleep\nquit\n").status, 0);
  startWorkAhead();
  ASSERT_EQ(runZentrel(home(), "open zentrel2://stop/Work\nquit\n").status, 0);
  EXPECT_EQ(query("SELECT COUNT(*) FROM logs WHERE is_deleted = 0 AND state <> 0"), 0);
  int said = 0;  // the rule's and the link's
  for (const std::string& line : logLines(home() + "/Documents"))
    said += line.find("before its start") != std::string::npos;
  EXPECT_EQ(said, 2);
}

// The lock screen's Live Activity reads 0:00 until the start; its stop removes the activity, and
// the Live Activity ends showing what the extensions answer for it, until the device is unlocked.
TEST_F(FutureStartThroughTheShellTest, TheLiveActivitysStopSaysTheActivityWasNotKept) {
  startWorkAhead();
  ZentrelRun run = runZentrel(home(), "lock\ntap stop\nshow\nunlock\nlock\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.after("lock").find("Work  0:00  "), std::string::npos) << run.out;
  const std::string told = run.after("show");
  EXPECT_NE(told.find("Work ran for less than the minimum duration and was not kept."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(told.find("[stop]"), std::string::npos) << run.out;
  EXPECT_EQ(run.after("lock", 2).find("Work"), std::string::npos) << run.out;
  EXPECT_EQ(kept(), 0);
}

// The paired watch's stop: the watch says what the extensions say, and the phone, merging its
// batch, removes the activity instead of keeping it running.
TEST_F(FutureStartThroughTheShellTest, TheWatchsStopSaysTheActivityWasNotKept) {
  startWorkAhead();
  ZentrelRun run = runZentrel(home(), "watch\nwatch stop Work\nwatch send\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.after("watch stop Work")
                .rfind("Work ran for less than the minimum duration and was not kept.\n", 0),
            0u)
      << run.out;
  EXPECT_NE(run.after("watch send").find("the phone answered success"), std::string::npos)
      << run.out;
  EXPECT_EQ(kept(), 0);
}

}  // namespace
