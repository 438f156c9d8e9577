// Through the real `zentrel` binary, as a person at the terminal: an edit saved from a per-type
// history that empties it (the history closes under the editor), a palette colour chosen on
// touch-down (the palette closes under the finger), a bulk deletion confirmed again while the
// first one runs, input the screens refuse, whose alert is on screen with its reason, and results
// that once came out wrong (a plan's finish, a passcode wait, a group's order, a backup's reason).
#include <ctime>
#include <fstream>
#include <regex>
#include <string>

#include "platform/sqlite/Database.h"
#include "platform/sqlite/ResultSet.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/Feeder.h"
#include "tests/support/ZentrelTest.h"

namespace {

// Turns the start/stop warning off and comes back to the Activities tab.
const char* kNoWarnings =
    "tab 5\n"
    "tap Settings\n"
    "tap Warnings\n"
    "toggle #3\n"
    "tap Back\n"
    "tap More\n"
    "tab 1\n";

// The History tab lists by activity type.
const char* kHistoryByType =
    "tab 5\n"
    "tap Settings\n"
    "tap History\n"
    "tap History list\n"
    "tap By activity type\n"
    "tap Settings\n"
    "tap More\n"
    "tab 1\n";

class ScreensThroughTheBinaryTest : public ZentrelTest {
 protected:
  // What follows `command` in the session's output, up to the next command.
  static std::string after(const ZentrelRun& run, const std::string& command) {
    size_t at = run.out.rfind("> " + command + "\n");
    if (at == std::string::npos) return "";
    at += command.size() + 3;
    size_t end = run.out.find("\n> ", at);
    return run.out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  std::optional<int64_t> query(const std::string& sql) {
    auto db = Database::open(home() + "/group.com.quillmoss.zentrel2/database.sqlite", nullptr,
                             Database::OpenMode::kReadOnly);
    return db ? db->int64ForQuery(sql) : std::nullopt;
  }
};

TEST_F(ScreensThroughTheBinaryTest, SavingAnEditThatEmptiesThePerTypeHistoryClosesItSafely) {
  const std::string stopped = std::string(kNoWarnings) + kHistoryByType +
                              "tap Sport\n"
                              "wait 900\n"
                              "tap btnStop\n"
                              "tab 2\n"
                              "tap Sport\n";
  struct Case {
    const char* what;
    std::string setup, edit;
  };
  const Case cases[] = {
      // The interval editor moves the type's only interval two days on, out of the period.
      {"interval editor",
       "tab 5\ntap Settings\ntap Advanced\ntap Tap on history or running activity\n"
       "tap Advanced\ntap Settings\ntap More\ntab 1\n",
       "tap #3\nwait 172800\ntap From\ntap Now\nwait 60\ntap To\ntap Now\ntap Save\n"},
      // The activity editor gives the interval another type.
      {"activity editor", "", "tap #4\ntap Type\ntap Read\ntap Save\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    markWhatsNewSeen(dir.path());
    ZentrelRun run = runZentrel(dir.path(), c.setup + stopped + c.edit + "show\nquit\n");
    ASSERT_EQ(run.status, 0) << run.out;
    // The History root is on show, the editor and the per-type history gone.
    EXPECT_EQ(after(run, "show").rfind("[Nav] [Search] #1", 0), 0u) << after(run, "show");
  }
}

TEST_F(ScreensThroughTheBinaryTest, APaletteColourChosenOnTouchKeepsTheEditorAndItsInput) {
  ZentrelRun run = runZentrel(home(), "tab 4\n"
                           "tap Continue\n"
                           "tap Continue\n"
                           "tap Cinema\n"
                           "tap Edit\n"
                           "type Films\n"
                           "tap Color\n"
                           "tap #3\n"
                           "tap Save\n"
                           "show\n"
                           "quit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(query("SELECT count(*) FROM categories WHERE name = 'Films'"), 1) << run.out;
}

TEST_F(ScreensThroughTheBinaryTest, ABulkDeletionConfirmedTwiceRemovesTheTimeOnce) {
  ASSERT_EQ(runZentrel(home(), std::string(kNoWarnings) + "tap Work\nwait 172800\ntap btnStop\nquit\n")
                .status,
            0);
  ZentrelRun run = runZentrel(home(), "wait 86400\n"
                           "tab 5\n"
                           "tap Bulk Delete\n"
                           "tap Bulk Delete\n"
                           "alert Delete\n"
                           "tap Bulk Delete\n"
                           "alert Delete\n"
                           "show\n"
                           "quit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(query("SELECT count(*) FROM (SELECT start, finish FROM time_intervals "
                  "WHERE is_deleted = 0 GROUP BY start, finish HAVING count(*) > 1)"),
            0)
      << run.out;
}

TEST_F(ScreensThroughTheBinaryTest, AStartOrStopTheDatabaseRefusesIsShownAndChangesNothing) {
  ASSERT_EQ(runZentrel(home(), std::string(kNoWarnings) + "tap Work\nquit\n").status, 0);
  {
    auto db = Database::open(home() + "/group.com.quillmoss.zentrel2/database.sqlite");
    ASSERT_TRUE(db);
    for (const char* when : {"INSERT", "UPDATE"}) {
      ASSERT_TRUE(db->executeUpdate(std::string("CREATE TRIGGER refuse_") + when + " BEFORE " +
                                    when + " ON logs BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
  }
  ZentrelRun run = runZentrel(home(), "tap btnStop\n"
                           "show\n"
                           "alert Close\n"
                           "tap Read\n"
                           "show\n"
                           "alert Close\n"
                           "quit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string alert = "[Alert] Save error\n  The change could not be stored\n  (Close)";
  EXPECT_NE(run.out.find("> tap btnStop\n"), std::string::npos);
  EXPECT_NE(after(run, "tap btnStop").find(alert), std::string::npos) << run.out;
  EXPECT_NE(after(run, "tap Read").find(alert), std::string::npos) << run.out;
  // Work still runs, on screen and stored; nothing of Read was started.
  EXPECT_NE(after(run, "alert Close").find("Work"), std::string::npos) << run.out;
  EXPECT_EQ(query("SELECT count(*) FROM logs WHERE state = 1"), 1);
  EXPECT_EQ(query("SELECT count(*) FROM logs"), 1);
}

TEST_F(ScreensThroughTheBinaryTest, RefusedInputShowsItsAlertOnTheScreen) {
  struct Case {
    const char* what;
    std::string script;
    std::string alert;
  };
  const Case cases[] = {
      {"goal without a name", "tab 3\ntap #1\ntap Save\n",
       "[Alert] Save error\n  Goal name cannot be empty\n  (Close) (cancel)"},
      {"type without a name",
       "tab 4\ntap Continue\ntap Continue\ntap #2\ntap Activity type\ntap Save\n",
       "Activity type name cannot be empty\n  (Close) (cancel)"},
      {"activity with an empty interval", "tab 2\ntap +\ntap Save\n",
       "[Alert] Save error\n  Negative duration\n  (Close) (cancel)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    markWhatsNewSeen(dir.path());
    ZentrelRun run = runZentrel(dir.path(), c.script + "show\nalert Close\nquit\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(after(run, "show").find(c.alert), std::string::npos) << run.out;
    // Closing it leaves the editor.
    EXPECT_EQ(after(run, "alert Close").find("[Alert]"), std::string::npos) << run.out;
  }
}

TEST_F(ScreensThroughTheBinaryTest, PostingSettingsOutliveLeavingTheApplicationFromTheirScreen) {
  const std::string twitter = "tab 5\ntap Settings\ntap Twitter\n";
  // The switch flipped and the application left with the screen still open, both ways.
  for (const char* leave : {"background\nquit\n", "quit\n"}) {
    SCOPED_TRACE(leave);
    TempDir dir;
    markWhatsNewSeen(dir.path());
    ASSERT_EQ(runZentrel(dir.path(), twitter + "toggle Show tweet sheet\n" + leave).status, 0);
    ZentrelRun again = runZentrel(dir.path(), twitter + "quit\n");
    EXPECT_NE(after(again, "tap Twitter").find("Show tweet sheet: on"), std::string::npos)
        << again.out;
  }
  // A template emptied and saved stays empty after a restart.
  ASSERT_EQ(runZentrel(home(), twitter + "tap Tweet on stop\ntap #4\ntype #3 \ntap Save\n"
                                         "tap #1\ntap #1\nquit\n")
                .status,
            0);
  ZentrelRun again = runZentrel(home(), twitter + "tap Tweet on stop\nquit\n");
  EXPECT_NE(after(again, "tap Tweet on stop").find("(empty row)"), std::string::npos) << again.out;
}

}  // namespace

namespace {

class WrongResultsThroughTheBinaryTest : public ScreensThroughTheBinaryTest {};

// A new plan's "Finish" wheel starts at the present: saved untouched, the plan ends now, not in
// 1970 (which made the activity show decades of overtime).
TEST_F(WrongResultsThroughTheBinaryTest, ANewPlansFinishWheelStartsAtThePresent) {
  const auto before = static_cast<int64_t>(std::time(nullptr));
  ZentrelRun run = runZentrel(home(), "tap #1\ntap Select activity type\ntap Eat\ntap My plan\n"
                                      "tap Finish\ntap Save\ntap Save\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Jan 01"), std::string::npos) << run.out;
  const auto finish = query("SELECT planned_finish FROM logs WHERE plan_type = 2");
  ASSERT_TRUE(finish) << run.out;
  EXPECT_GE(*finish, before - 60);
  EXPECT_LE(*finish, static_cast<int64_t>(std::time(nullptr)) + 60);
}

// Failures made while the clock was a day ahead, then the clock set back: the right code waits
// no longer than the delay for five failures (30 s), not the day.
TEST_F(WrongResultsThroughTheBinaryTest, APasscodeWaitNeverExceedsItsDelayAfterTheClockWentBack) {
  ASSERT_EQ(runZentrel(home(), "tab 5\ntap Settings\ntap Passcode Lock\ntap Turn Passcode On\n"
                               "type 1357\ntype 1357\nquit\n")
                .status,
            0);
  ASSERT_EQ(runZentrel(home(), "wait 86400\ntype 0000\ntype 0000\ntype 0000\ntype 0000\n"
                               "type 0000\nquit\n")
                .status,
            0);
  ZentrelRun run = runZentrel(home(), "type 1357\nwait 120\ntype 1357\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  // (whole seconds of real time may pass while it is shown)
  std::smatch wait;
  const std::string refused = run.after("type 1357");
  ASSERT_TRUE(std::regex_search(refused, wait, std::regex("Try again in ([0-9]+) seconds")))
      << run.out;
  EXPECT_LE(std::stoi(wait[1]), 30) << run.out;
  EXPECT_GE(std::stoi(wait[1]), 20) << run.out;
  EXPECT_NE(run.after("type 1357", 2).find("[Nav] \"Activities\""), std::string::npos) << run.out;
}

// A group holding an archived item between two visible ones: dragging the last visible item to
// the top saves the order the screen showed.
TEST_F(WrongResultsThroughTheBinaryTest, ADragAmongAGroupsVisibleItemsSavesWhatTheScreenShowed) {
  ZentrelRun run = runZentrel(
      home(), "tab Types\ntap Continue\ntap Continue\ntap #2\ntap Group\ntype Grp\ntap Icon\n"
              "tap cat_12\ntap Save\nscroll bottom\ntap Grp\ntap Add\ntap Sleep\ntap Add\n"
              "tap Work\ntap Add\ntap Eat\ntap Work\ntap Edit\ntap Archive\nalert Archive\n"
              "tap #10\ndrag Eat to Sleep\nshow\ntap Save\nshow\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  auto order = [](const std::string& screen) {
    return screen.find("Eat") < screen.find("Sleep") ? "Eat, Sleep" : "Sleep, Eat";
  };
  EXPECT_EQ(order(run.after("show")), std::string("Eat, Sleep")) << run.out;
  EXPECT_EQ(order(run.after("show", 2)), std::string("Eat, Sleep")) << run.out;
}

// A backup nested deeper than the reader goes, opened from outside: the refusal says so in words.
TEST_F(WrongResultsThroughTheBinaryTest, ABackupTooDeepForTheReaderSaysItIsNestedTooDeeply) {
  ASSERT_EQ(runZentrel(home(), "quit\n").status, 0);
  const std::string file = home() + "/Documents/deeper.znr2bkp";
  {
    std::ofstream out(file);
    out << "<?xml version=\"1.0\"?><backup><categories>";
    for (int i = 0; i < 100000; ++i) out << "<group><name>g</name><children>";
    for (int i = 0; i < 100000; ++i) out << "</children></group>";
    out << "</categories></backup>";
  }
  Feeder app(home(), "app/zentrel");
  app.send("open file://" + file + "\nbackground\nforeground\nalert Restore\n");
  // The restore runs in the background; the shell looks again until its answer shows.
  for (int i = 1; i <= 60 && app.out().find("[Alert] Invalid xml") == std::string::npos; ++i) {
    app.send("sleep 0.5\n");
    app.waitFor("> sleep 0.5", i);
  }
  app.send("quit\n");
  ASSERT_EQ(app.finish(), 0) << app.err();
  EXPECT_NE(app.out().find("[Alert] Invalid xml\n  The file is nested too deeply\n"),
            std::string::npos)
      << app.out();
  EXPECT_EQ(app.out().find("XML_PARSE_HUGE"), std::string::npos);
}

}  // namespace
