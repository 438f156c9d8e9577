// The extensions' changes take their time once they hold the write lock (see the services'
// LockedTimeTest): the hook runs where the wait happens.
#include "platform/foundation/Clock.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

// Work is the activity being changed and Sleep the one started in its place. The minimum duration
// is set to none, so that short stretches are kept, and pausing is switched on for the pause
// cases.
class WidgetLockedTimeTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    setGroup("activityMinDuration", Value(int64_t{0}));
    setGroup("pauseEnabled", Value(true));
    work = newType("Work");
    sleep = newType("Sleep");
  }
  Ref<LogCategory> work, sleep;
};

TEST_F(WidgetLockedTimeTest, EachChangeStoresTheTimeItHadTheLockAt) {
  struct Case {
    const char* name;
    bool paused;  // Work paused before the change
    std::function<bool(WidgetManager&, const Ref<WidgetActivity>&)> change;
    // A query with one placeholder, bound to the guid of the Work activity, that returns the time
    // the change stored.
    const char* check;
  };
  const std::string sleepGuid = *sleep->guid;
  const Case cases[] = {
      {"stop", false,
       [](WidgetManager& m, const Ref<WidgetActivity>& a) { return m.stopActivity(a); },
       "SELECT MAX(finish) FROM time_intervals WHERE log_guid = ?"},
      {"pause", false,
       [](WidgetManager& m, const Ref<WidgetActivity>& a) { return m.pauseActivity(a); },
       "SELECT MAX(finish) FROM time_intervals WHERE log_guid = ?"},
      {"resume", true,
       [](WidgetManager& m, const Ref<WidgetActivity>& a) { return m.resumeActivity(a); },
       "SELECT start_date FROM logs WHERE guid = ?"},
      {"start that pauses the others", false,
       [&](WidgetManager& m, const Ref<WidgetActivity>&) {
         // The 2 asks for running activities to be paused. The check therefore reads the end of
         // Work's stretch, not the start of Sleep.
         return m.startActivity(sleepGuid, 2, nullptr);
       },
       "SELECT MAX(finish) FROM time_intervals WHERE log_guid = ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with empty tables, so the first activity found is the Work started here.
    exec("DELETE FROM time_intervals");
    exec("DELETE FROM logs");
    ASSERT_TRUE(manager().startActivity(*work->guid));
    Clock::advance(60);
    auto a = manager().findActivities().at(0);
    if (c.paused) {
      ASSERT_TRUE(manager().pauseActivity(a));
      a = manager().findActivities().at(0);
    }
    const Date before = Clock::now();
    WidgetManager m = manager();
    // The hook moves the clock by 30.5 seconds after the change was called. A change that took its
    // time on entry would store the value of before and miss the expected sum.
    m.dao().beforeWrite = [] { Clock::advance(30.5); };
    ASSERT_TRUE(c.change(m, a));
    EXPECT_DOUBLE_EQ(real(c.check, {a->guid}), before.timeIntervalSince1970() + 30.5);
  }
  EXPECT_EQ(backwards(), 0);
}

// Another process started Work while this start waited; whether within a second or across one,
// Work is paused with a zero-length stretch (kept: the minimum is none) and never removed.
TEST_F(WidgetLockedTimeTest, AStartStoredWhileWaitingIsClosedNoEarlierThanItBegan) {
  for (double waited : {0.4, 1.3}) {
    SCOPED_TRACE(waited);
    exec("DELETE FROM time_intervals");
    exec("DELETE FROM logs");
    WidgetManager m = manager();
    // The inner start goes through a separate manager, so the hook does not call itself. With a
    // wait of 0.4 Work begins 0.4 seconds after the outer call; closing it with the time of that
    // call would put its end before its start.
    m.dao().beforeWrite = [&] {
      Clock::advance(waited);
      ASSERT_TRUE(manager().startActivity(*work->guid));
    };
    ASSERT_TRUE(m.startActivity(*sleep->guid, 2, nullptr));
    EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE category_guid = ? AND state = 2 AND "
                     "is_deleted = 0",
                     {work->guid}),
              1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE category_guid = ? AND "
                     "finish = start AND is_deleted = 0",
                     {work->guid}),
              1);
    EXPECT_EQ(backwards(), 0);
  }
}

}  // namespace
