// A change decides its time once it holds the write lock: while it waited, another process may
// have started an activity, and closing that one at a time read earlier would make a stretch
// that ends before it begins. The hook runs where the wait happens and moves the clock or
// writes through another connection, as the other process would.
#include "Classes/Model/ActivityState.h"
#include "platform/foundation/Clock.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

class LockedTimeTest : public ServiceTest {
 protected:
  // A running activity stored by another process's connection.
  std::string startedElsewhere(const Ref<LogCategory>& type, Date start) {
    auto db = Database::open(dao->path());
    EXPECT_TRUE(db);
    const std::string guid = generateGUID();
    EXPECT_TRUE(db->executeUpdate(
        "INSERT INTO logs (guid, start_date, state, category_guid, sync_status, is_deleted, "
        "updated_on) VALUES (?, ?, 1, ?, 1, 0, 0)",
        {guid, start, type->guid}));
    return guid;
  }
};

// The hook moves the pinned clock on while the change waits: what is stored is the moved time.
TEST_F(LockedTimeTest, EachChangeStoresTheTimeItHadTheLockAt) {
  auto work = newType("Work");
  auto read = newType("Read");
  const Date t0 = Clock::now();
  struct Case {
    const char* name;
    int workState;  // Work's state before the change
    std::function<bool(const Ref<TimeLog>&)> change;
    const char* check;  // a query answering the stored time
  };
  const Case cases[] = {
      {"stop", ActivityState::kRunning,
       [](const Ref<TimeLog>& log) { return logs().stop(log, 0, true); },
       "SELECT MAX(finish) FROM time_intervals WHERE log_guid = ?"},
      {"pause", ActivityState::kRunning,
       [](const Ref<TimeLog>& log) { return logs().pause(log, 0, true); },
       "SELECT MAX(finish) FROM time_intervals WHERE log_guid = ?"},
      {"resume", ActivityState::kPaused, [](const Ref<TimeLog>& log) { return logs().resume(log); },
       "SELECT start_date FROM logs WHERE guid = ?"},
      {"start that stops the others", ActivityState::kRunning,
       [&](const Ref<TimeLog>&) {
         return logs().startForCategory(read, std::nullopt, LogService::OnStart::kStopOthers, 0) !=
                nullptr;
       },
       "SELECT MAX(finish) FROM time_intervals WHERE log_guid = ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM time_intervals");
    exec("DELETE FROM logs");
    Clock::pin(t0);
    auto log = logs().startForCategory(work, std::nullopt);
    ASSERT_TRUE(log);
    Clock::advance(60);
    if (c.workState == ActivityState::kPaused) {
      ASSERT_TRUE(logs().pause(log, 0, false));
    }
    const Date before = Clock::now();
    logs().setBeforeWrite([] { Clock::advance(30.5); });
    ASSERT_TRUE(c.change(log));
    logs().setBeforeWrite(nullptr);
    EXPECT_DOUBLE_EQ(real(c.check, {log->guid}), before.timeIntervalSince1970() + 30.5);
  }
  EXPECT_EQ(backwards(), 0);
}

// While this start waited, another process started Sleep. The start pauses it with a stretch of
// zero length (the minimum is none, so it is kept), never one that ends before it begins, and
// the activity is never removed, whether the wait was within one second or across one.
TEST_F(LockedTimeTest, AStartStoredWhileWaitingIsClosedNoEarlierThanItBegan) {
  auto work = newType("Work");
  auto sleep = newType("Sleep");
  for (double waited : {0.4, 1.3}) {
    SCOPED_TRACE(waited);
    exec("DELETE FROM time_intervals");
    exec("DELETE FROM logs");
    std::string sleepGuid;
    logs().setBeforeWrite([&] {
      Clock::advance(waited);
      sleepGuid = startedElsewhere(sleep, Clock::now());
    });
    ASSERT_TRUE(logs().startForCategory(work, std::nullopt, LogService::OnStart::kPauseOthers, 0));
    logs().setBeforeWrite(nullptr);
    EXPECT_EQ(number("SELECT state FROM logs WHERE guid = ? AND is_deleted = 0", {sleepGuid}),
              ActivityState::kPaused);
    EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE log_guid = ? AND is_deleted = 0 "
                     "AND finish = start",
                     {sleepGuid}),
              1);
    EXPECT_EQ(backwards(), 0);
  }
}

}  // namespace
