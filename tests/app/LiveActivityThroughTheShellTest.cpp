// The Live Activity as a person meets it through the real programs: its lock-screen buttons after
// another program changed the activity, and the device's setting that turns Live Activities off.
#include <string>

#include "platform/sqlite/Database.h"
#include "platform/widgets/LiveActivityCenter.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/Feeder.h"
#include "tests/support/ZentrelTest.h"

namespace {

class LiveActivityThroughTheShellTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    ASSERT_EQ(runZentrel(home(), "tap Continue\nquit\n").status, 0);
  }
  // The Live Activities the device keeps (not ended), as the system's file lists them.
  std::string kept() const { return slurp(home() + "/System/LiveActivities.json"); }
};

// Stopped by voice while the lock screen shows it (and, this soon after its start, removed as too
// short), the activity's Live Activity is stale: either
// of its buttons finds the activity gone from the data, and the Live Activity ends instead of
// going on counting.
TEST_F(LiveActivityThroughTheShellTest, ButtonsOfAnActivityStoppedElsewhereEndTheLiveActivity) {
  for (const char* button : {"stop", "pause"}) {
    SCOPED_TRACE(button);
    Feeder app(home(), "app/zentrel");
    app.send("open zentrel2://start/Work\nlock\n");
    ASSERT_TRUE(app.waitFor("> lock")) << app.out();
    app.send("show\n");
    ASSERT_TRUE(app.waitFor("> show")) << app.out();
    ASSERT_NE(kept().find("live-"), std::string::npos);
    EXPECT_EQ(runBinary(home(), "extensions/kickvane", "stop").status, 0);
    app.send(std::string("tap ") + button + "\nshow\nquit\n");
    ASSERT_EQ(app.finish(), 0) << app.err();
    EXPECT_EQ(kept(), "[]") << app.out();
    const std::string out = app.out();
    const std::string after = out.substr(out.rfind("> show"));
    EXPECT_EQ(after.find("[stop]"), std::string::npos) << out;
  }
}

// The lock screen's stop while another program holds the data: the stop waits off the main
// thread and then fails; nothing is stored, the Live Activity goes on showing the running activity
// as stored, and when the application is next in front it says that the stop did not go through.
TEST_F(LiveActivityThroughTheShellTest, AStopThatFindsTheDataBusyIsToldWhenTheApplicationIsBack) {
  Feeder app(home(), "app/zentrel");
  app.send("open zentrel2://start/Work\nlock\n");
  ASSERT_TRUE(app.waitFor("> lock")) << app.out();
  auto holder = Database::open(home() + "/group.com.quillmoss.zentrel2/database.sqlite");
  ASSERT_TRUE(holder);
  ASSERT_TRUE(holder->executeUpdate("BEGIN EXCLUSIVE"));
  app.send("tap stop\nshow\n");
  ASSERT_TRUE(app.waitFor("> show")) << app.out();
  app.send("lock\n");  // answered once the screen after "show" is out
  ASSERT_TRUE(app.waitFor("> lock", 2)) << app.out();
  holder->executeUpdate("ROLLBACK");
  app.send("unlock\nquit\n");
  ASSERT_EQ(app.finish(), 0) << app.err();
  const std::string out = app.out();
  const size_t shown = out.find("> show\n");
  const std::string locked = out.substr(shown, out.find("> lock", shown) - shown);
  EXPECT_NE(locked.find("[stop]"), std::string::npos) << out;
  EXPECT_EQ(locked.find("[Alert]"), std::string::npos) << out;
  const std::string back = out.substr(out.find("> unlock\n"));
  EXPECT_NE(back.find("[Alert] Save error\n"), std::string::npos) << out;
  EXPECT_NE(back.find("Another program is changing the data; try again in a moment"),
            std::string::npos)
      << out;
  auto db = Database::open(home() + "/group.com.quillmoss.zentrel2/database.sqlite");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->int64ForQuery("SELECT state FROM logs WHERE is_deleted = 0"), 1);
}

// "Live Activities" off in the device's settings: a start shows nothing on the lock screen, in
// this run and the next; turned on again, the next start shows its Live Activity.
TEST_F(LiveActivityThroughTheShellTest, TheDeviceSettingTurnsLiveActivitiesOff) {
  ZentrelRun off = runZentrel(home(), "liveactivities off\nopen zentrel2://start/Work\nlock\nquit\n");
  ASSERT_EQ(off.status, 0) << off.out;
  EXPECT_NE(off.after("liveactivities off").find("(Live Activities off)"), std::string::npos)
      << off.out;
  EXPECT_EQ(off.after("lock").find("[stop]"), std::string::npos) << off.out;
  EXPECT_EQ(kept().find("live-"), std::string::npos) << kept();

  ZentrelRun on = runZentrel(home(),
                             "liveactivities\nopen zentrel2://stop/Work\nliveactivities on\n"
                             "open zentrel2://start/Work\nlock\nquit\n");
  ASSERT_EQ(on.status, 0) << on.out;
  EXPECT_NE(on.after("liveactivities").find("(Live Activities off)"), std::string::npos) << on.out;
  EXPECT_NE(on.after("lock").find("[stop]"), std::string::npos) << on.out;
  EXPECT_NE(kept().find("live-"), std::string::npos);
  EXPECT_NE(runZentrel(home(), "liveactivities maybe\nquit\n").out.find("? liveactivities [on|off]"),
            std::string::npos);
}

}  // namespace
