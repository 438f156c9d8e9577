// Two processes changing the same activities at once: the application's activity service and the
// extensions' data layer (in a forked process and through the real executables). Whatever the
// interleaving, a running stretch is recorded once, no stored interval is dropped by a stale copy,
// and when a start stops the others at most one activity runs at any commit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/User.h"
#include "bridge/WatchManager.h"
#include "platform/foundation/Clock.h"
#include "platform/watch/WatchSession.h"
#include "tests/extensions/ExtensionTestSupport.h"
#include "tests/support/Feeder.h"
#include "tests/support/TestPaths.h"

namespace {

class ConcurrentChangesTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    // Real time: the stretches of both processes must be told apart by their starts.
    Clock::unpin();
    setGroup("activityMinDuration", Value(int64_t{0}));
    setGroup("actionOnNewActivity", Value(int64_t{1}));  // a start stops the others
    work = newType("Work");
    read = newType("Read");
  }

  // Two live intervals of one activity with the same start: one stretch counted twice.
  int64_t sameStartPairs() {
    return number(
        "SELECT COUNT(*) FROM time_intervals a JOIN time_intervals b ON a.log_guid = b.log_guid "
        "AND a.guid < b.guid AND a.is_deleted = 0 AND b.is_deleted = 0 AND a.start = b.start");
  }
  // Two live intervals of one activity that share a second: the same time counted twice.
  int64_t overlapping() {
    return number(
        "SELECT COUNT(*) FROM time_intervals a JOIN time_intervals b ON a.log_guid = b.log_guid "
        "AND a.guid < b.guid AND a.is_deleted = 0 AND b.is_deleted = 0 AND "
        "CAST(a.start AS INTEGER) < CAST(b.finish AS INTEGER) AND "
        "CAST(b.start AS INTEGER) < CAST(a.finish AS INTEGER)");
  }
  // Nothing in these runs removes an interval (no minimum, no edits): a deleted one was lost.
  int64_t deletedIntervals() {
    return number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 1");
  }
  int64_t running() { return number("SELECT COUNT(*) FROM logs WHERE state = 1 AND is_deleted = 0"); }

  Ref<LogCategory> work, read;
};

// The application works on its cached copies (stale as soon as the other process writes), the
// extension side on fresh reads; both start, pause, resume and stop the same two types.
TEST_F(ConcurrentChangesTest, AppServiceAndExtensionLayerRacingCountNothingTwiceAndLoseNothing) {
  constexpr int kRounds = 150;
  const std::string workGuid = *work->guid, readGuid = *read->guid;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WidgetManager m(WidgetManager::defaultDatabasePath());
    for (int i = 0; i < kRounds; ++i) {
      const auto open = m.findActivities();
      switch (i % 4) {
        case 0:
          m.startActivity(i % 8 ? workGuid : readGuid, m.actionOnNewActivity(), nullptr);
          break;
        case 1:
          for (const auto& a : open)
            if (a->state == 1) m.pauseActivity(a);
          break;
        case 2:
          for (const auto& a : open)
            if (a->state == 2) m.resumeActivity(a, m.actionOnNewActivity(), nullptr);
          break;
        default:
          for (const auto& a : open) m.stopActivity(a);
      }
    }
    _exit(0);
  }
  int overlaps = 0;
  for (int i = 0; i < kRounds; ++i) {
    const auto current = logs().currentActivities();
    switch (i % 4) {
      case 0:
        logs().startForCategory(i % 6 ? read : work, std::nullopt,
                                LogService::OnStart::kStopOthers, 0);
        break;
      case 1:
        for (const auto& log : current)
          if (log->state == ActivityState::kRunning) logs().pause(log, 0);
        break;
      case 2:
        for (const auto& log : current)
          if (log->state == ActivityState::kPaused)
            logs().resume(log, LogService::OnStart::kStopOthers, 0);
        break;
      default:
        for (const auto& log : current) logs().stop(log, 0);
    }
    if (running() > 1) ++overlaps;
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_GT(number("SELECT COUNT(*) FROM time_intervals"), 0);
  EXPECT_EQ(sameStartPairs(), 0);
  EXPECT_EQ(deletedIntervals(), 0);
  EXPECT_EQ(overlaps, 0);
  EXPECT_LE(running(), 1);
  // A stopped or paused activity always kept its recorded time.
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs l WHERE l.state != 1 AND l.is_deleted = 0 AND NOT "
                   "EXISTS (SELECT 1 FROM time_intervals t WHERE t.log_guid = l.guid AND "
                   "t.is_deleted = 0)"),
            0);
}

// The real executables on one home: the voice intents start and stop while the home-screen
// widget's button stops whatever it last saw running.
TEST_F(ConcurrentChangesTest, RealExtensionsRacingOnOneActivityCountNothingTwice) {
  constexpr int kRounds = 12;
  std::atomic<bool> done{false};
  std::thread app([&] {
    // The application starts; the widget's button stops or pauses what it linked to.
    for (int i = 0; !done; ++i) {
      const auto log = appStart(work);
      if (log) runBinary("tickwell", std::string(i % 2 ? "intent stop " : "intent pause ") + *log->guid);
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    runBinary("kickvane", i % 2 ? "start Read" : "start Work");
    runBinary("kickvane", i % 3 ? "stop" : "pause");
  }
  done = true;
  app.join();
  EXPECT_EQ(sameStartPairs(), 0);
  EXPECT_EQ(deletedIntervals(), 0);
}

// The watch's batches about a dozen activities, merged by the application while an extension (a
// forked process on its own connection) pauses, resumes and stops those same activities. The
// watch works from what the phone last told it, so its batches are often stale; the merge must
// still decide from what is stored when it writes.
TEST_F(ConcurrentChangesTest, WatchMergesRacingAnExtensionCountNothingTwiceAndLoseNothing) {
  constexpr int kPasses = 14;
  constexpr int kActivities = 12;
  auto session = WatchSession::defaultSession();
  WatchManager::sharedInstance();  // the session's delegate from here on
  std::set<std::string> guids;
  for (int n = 0; n < kActivities; ++n) {
    const auto log = logs().startForCategory(n % 2 ? work : read, std::nullopt);
    ASSERT_TRUE(log);
    guids.insert(*log->guid);
  }
  // Stopped activities the watch lists unchanged in every batch: a batch is long.
  std::vector<std::string> unchanged;
  for (int n = 0; n < 40; ++n)
    unchanged.push_back(*storedLog(read, {{at(1, n), at(1, n, 30)}})->guid);
  // The extension changes each activity about once a second (stretches of whole seconds, as
  // the watch counts them); the watch sends a batch several times a second.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WidgetManager m(WidgetManager::defaultDatabasePath());
    for (int pass = 0; pass < kPasses; ++pass) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1100));
      int n = 0;
      for (const auto& a : m.findActivities()) {
        if (!a->guid || !guids.count(*a->guid)) continue;
        if (a->state == 1)
          (pass + n++) % 7 ? m.pauseActivity(a) : m.stopActivity(a);
        else
          m.resumeActivity(a, 0, nullptr);  // the others keep running
      }
    }
    _exit(0);
  }
  int failed = 0, status = 0;
  for (int i = 0; waitpid(child, &status, WNOHANG) == 0; ++i) {
    const double now = Clock::now().timeIntervalSince1970();
    Value::Array batch;
    for (const auto& guid : unchanged)
      batch.push_back(Value(Value::Dictionary{{"guid", guid},
                                              {"typeId", *read->guid},
                                              {"state", int64_t{0}},
                                              {"intervals", Value(Value::Array{})}}));
    int n = 0;
    for (const auto& guid : guids) {
      if ((i + n++) % 5) continue;  // each activity about once a second
      // What the watch was last told about the activity.
      const auto told = dao->timeLogByGUID(guid);
      ASSERT_TRUE(told);
      Value::Dictionary entry{{"guid", guid},
                              {"typeId", *told->categoryGuid()},
                              {"lastUpdated", static_cast<int64_t>(now)}};
      Value::Array intervals;
      if (told->state == 1 && told->startDate) {
        // Paused on the watch: its running stretch becomes an interval there.
        const double start = std::floor(told->startDate->timeIntervalSince1970());
        intervals.push_back(Value(Value::Dictionary{
            {"guid", "W-" + std::to_string(i) + "-" + guid.substr(0, 8)},
            {"start", static_cast<int64_t>(start)},
            {"finish", static_cast<int64_t>(std::max(start, std::floor(now)))},
            {"deleted", false}}));
        entry["state"] = int64_t{2};
      } else {
        entry["state"] = int64_t{1};  // resumed (or started again) on the watch, just now
        entry["start"] = now;
      }
      entry["intervals"] = Value(intervals);
      batch.push_back(Value(entry));
    }
    const Value reply = session->counterpartSendMessage(Value(Value::Dictionary{
        {"action", "syncData"},
        {"messageId", "race-" + std::to_string(i)},
        {"maxUpdated", int64_t{0}},
        {"data", Value(Value::Dictionary{{"activities", Value(batch)}})}}));
    if (reply["status"] != Value("success")) ++failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(failed, 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0"), kActivities);
  // No second of an activity is counted twice: its live intervals never overlap.
  EXPECT_EQ(overlapping(), 0);
  // The merge removes an interval only for the watch's one of the same start that ends earlier.
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals d WHERE d.is_deleted = 1 AND NOT EXISTS "
                   "(SELECT 1 FROM time_intervals w WHERE w.log_guid = d.log_guid AND "
                   "w.is_deleted = 0 AND ABS(w.start - d.start) < 1 AND w.finish < d.finish)"),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE is_deleted = 0"), kActivities + 40);
}

}  // namespace

namespace {

class StaleScreensTest : public ConcurrentChangesTest {
 protected:
  void SetUp() override {
    ConcurrentChangesTest::SetUp();
    // Every close keeps its interval, in the application and (mirrored) in the extensions.
    auto user = UserService::sharedInstance().user();
    user->activityMinDuration = 0;
    UserService::sharedInstance().updateUser(user);
  }
  // Another process's write lock on the file, held from a thread until `release` (at most 30 s);
  // returns once it is held.
  std::thread holdWriteLock(std::atomic<bool>& release) {
    auto locked = std::make_shared<std::atomic<bool>>(false);
    std::thread holder([this, locked, &release] {
      auto db = Database::open(dao->path());
      ASSERT_TRUE(db && db->beginExclusiveTransaction());
      *locked = true;
      for (int i = 0; i < 600 && !release; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      db->rollback();
    });
    while (!*locked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return holder;
  }
  int64_t liveIntervalsOf(const Ref<LogCategory>& type) {
    return number("SELECT COUNT(*) FROM time_intervals t JOIN logs l ON l.guid = t.log_guid WHERE "
                  "t.is_deleted = 0 AND l.category_guid = ?",
                  {type->guid});
  }
};

// The Today widget shows Work running; the voice intent stops it; the widget's Stop button, on
// its old list, must not record the stretch a second time.
TEST_F(StaleScreensTest, TheTodayWidgetsStaleStopRecordsNothingTwice) {
  ASSERT_EQ(runBinary("kickvane", "start Work").status, 0);
  Feeder widget(home(), "extensions/dawnpane");
  widget.send("show\n");
  ASSERT_TRUE(widget.waitFor("Work")) << widget.out();
  ASSERT_EQ(runBinary("kickvane", "stop").status, 0);
  widget.send("stop 1\nshow\nquit\n");
  EXPECT_EQ(widget.finish(), 0);
  EXPECT_EQ(sameStartPairs(), 0);
  EXPECT_EQ(liveIntervalsOf(work), 1);
  EXPECT_EQ(running(), 0);
}

// The application shows Work running; the voice intent stops it; the application's own Stop on
// its cached copy must keep the intent's interval and add none.
TEST_F(StaleScreensTest, TheApplicationsStaleStopKeepsTheIntentsInterval) {
  Feeder app(home(), "app/zentrel");
  app.send("tap Work\nalert Start\nshow\n");
  ASSERT_TRUE(app.waitFor("Work |")) << app.out();
  ASSERT_EQ(runBinary("kickvane", "stop").status, 0);
  const int64_t stored = number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0");
  ASSERT_EQ(stored, 1);
  app.send("wait 60\ntap Stop\nalert Stop\nquit\n");
  EXPECT_EQ(app.finish(), 0);
  EXPECT_EQ(deletedIntervals(), 0);
  EXPECT_EQ(liveIntervalsOf(work), 1);
  EXPECT_EQ(sameStartPairs(), 0);
}

// An editor opened on a running activity; the activity is stopped from outside (a link handled by
// the application, or the voice intent's process) before Save. The save writes nothing over the
// stop: the person is told, the activity editor shows the stored (stopped) activity, the list
// shows no running row, and the stop's interval is the activity's only one.
TEST_F(StaleScreensTest, AnEditorSavedAfterAStopElsewhereWritesNothingOverTheStop) {
  struct Case {
    const char* what;
    bool startDateEditor;  // the advanced tap's editor instead of the activity editor
    bool byLink;           // else by the voice intent's process
  };
  const Case cases[] = {{"activity editor, link", false, true},
                        {"activity editor, voice intent", false, false},
                        {"start-date editor, link", true, true},
                        {"start-date editor, voice intent", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto user = UserService::sharedInstance().user();
    user->cellTapStyle = c.startDateEditor ? CellTapStyleAdvanced : CellTapStyleSimple;
    UserService::sharedInstance().updateUser(user);
    Feeder app(home(), "app/zentrel");
    // Two minutes of tracking, then the row opens its editor.
    app.send("tap Work\nalert Start\nwait 120\ntap #2\nshow\n");
    ASSERT_TRUE(app.waitFor("> show")) << app.out() << app.err();
    if (c.byLink)
      app.send("open zentrel2://stop/Work\n");
    else
      ASSERT_EQ(runBinary("kickvane", "stop").status, 0);
    app.send("tap Save\nshow\nalert Close\nshow\nquit\n");
    ASSERT_EQ(app.finish(), 0) << app.err();
    const std::string out = app.out();
    const std::string saved = out.substr(out.find("> tap Save\n"));
    EXPECT_NE(saved.find("[Alert] Save error\n  The activity was changed elsewhere; it now shows "
                         "as stored\n"),
              std::string::npos)
        << out;
    const std::string closed = saved.substr(saved.find("> alert Close\n"));
    if (c.startDateEditor)
      EXPECT_EQ(closed.find("Work |"), std::string::npos) << closed;
    else
      EXPECT_NE(closed.find("*Stopped*"), std::string::npos) << closed;
    // The last activity: stopped, with the stop's interval alone.
    EXPECT_EQ(number("SELECT state FROM logs ORDER BY rowid DESC LIMIT 1"), ActivityState::kStopped);
    EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0 AND log_guid = "
                     "(SELECT guid FROM logs ORDER BY rowid DESC LIMIT 1)"),
              1);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(overlapping(), 0);
  }
}

// The application shows Work running; the voice intent stops it after less than the minimum
// duration, which removes it. The application's own Stop or Pause then says the activity no
// longer exists, the row goes, and the refusal is logged as a refusal, not as a failure.
TEST_F(StaleScreensTest, AStopOrPauseOfAnActivityRemovedElsewhereSaysItNoLongerExists) {
  auto user = UserService::sharedInstance().user();
  user->activityMinDuration = 3;  // five minutes
  UserService::sharedInstance().updateUser(user);
  for (const char* action : {"tap Stop\nalert Stop\n", "tap Pause\nalert Pause\n"}) {
    SCOPED_TRACE(action);
    Feeder app(home(), "app/zentrel");
    app.send("tap Work\nalert Start\nshow\n");
    ASSERT_TRUE(app.waitFor("Work |")) << app.out() << app.err();
    ASSERT_EQ(runBinary("kickvane", "stop").status, 0);
    ASSERT_EQ(number("SELECT COUNT(*) FROM logs WHERE is_deleted = 0"), 0);
    app.send(std::string("wait 60\n") + action + "show\nalert Close\nshow\nquit\n");
    ASSERT_EQ(app.finish(), 0) << app.err();
    const std::string out = app.out();
    EXPECT_NE(out.find("[Alert] Save error\n  This activity no longer exists\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("could not be stored"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.rfind("> alert Close\n")).find("Work |"), std::string::npos) << out;
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE is_deleted = 0"), 0);
  bool refusalLogged = false;
  for (const std::string& line : logLines(home() + "/Documents")) {
    EXPECT_EQ(line.find("not an error"), std::string::npos) << line;
    if (line.find("[INFO][DAO write]") != std::string::npos &&
        line.find("refused; nothing was written") != std::string::npos)
      refusalLogged = true;
  }
  EXPECT_TRUE(refusalLogged);
}

// Another process holds the write lock past the busy timeout (a long restore elsewhere): the
// voice intent fails and says the data is busy, and the application still starts by waiting.
TEST_F(StaleScreensTest, WhileAnotherProcessHoldsTheLockIntentsSayBusyAndTheAppWaits) {
  ASSERT_EQ(runBinary("kickvane", "start Work").status, 0);
  std::atomic<bool> release{false};
  std::thread holder = holdWriteLock(release);

  Feeder intent(home(), "extensions/kickvane", "start Read");
  intent.send("");
  EXPECT_EQ(intent.finish(), 1);
  EXPECT_EQ(intent.out(),
            "Zentrel's data is busy right now; nothing changed. Try again in a moment.\n");

  // The application started meanwhile waits, says so on the terminal, and starts once the lock
  // is let go.
  Feeder app(home(), "app/zentrel");
  app.send("show\nquit\n");
  // (generous: a loaded machine takes seconds to start a sanitizer build)
  std::this_thread::sleep_for(std::chrono::seconds(12));
  release = true;
  EXPECT_EQ(app.finish(), 0) << app.err();
  EXPECT_NE(app.err().find("The data is busy"), std::string::npos) << app.err();
  holder.join();
  EXPECT_EQ(running(), 1);
}

// The Today widget started while another process holds the write lock past the busy timeout says
// the data is busy; a tap refused under the lock starts nothing and says so on the widget's face
// in the extensions' words. Each time, once the lock is gone, the widget's next appearance shows
// its lists again, and a tap then starts.
TEST_F(StaleScreensTest, TheTodayWidgetsBusyNoticesGiveWayToItsListsOnceTheLockIsGone) {
  std::atomic<bool> release{false};
  std::thread holder = holdWriteLock(release);
  Feeder widget(home(), "extensions/dawnpane");
  EXPECT_TRUE(widget.waitFor("Zentrel's data is busy right now. Try again in a moment."))
      << widget.out();
  release = true;
  holder.join();
  widget.send("show\n");
  EXPECT_TRUE(widget.waitFor("Types:")) << widget.out();

  std::atomic<bool> releaseAgain{false};
  holder = holdWriteLock(releaseAgain);
  widget.send("tap Read\n");
  EXPECT_TRUE(widget.waitFor("Zentrel's data is busy right now; nothing changed. Try again in a "
                             "moment."))
      << widget.out();
  releaseAgain = true;
  holder.join();
  EXPECT_EQ(running(), 0);
  widget.send("show\ntap Read\nquit\n");
  EXPECT_EQ(widget.finish(), 0);
  const std::string out = widget.out();
  const std::string shown = out.substr(out.rfind("> show\n"));
  EXPECT_NE(shown.find("Types:\n"), std::string::npos) << out;
  EXPECT_EQ(shown.find("busy"), std::string::npos) << out;
  EXPECT_NE(shown.substr(shown.find("> tap Read\n")).find("  1. Read  "), std::string::npos)
      << out;
  EXPECT_EQ(running(), 1);
}

// A batch from the watch that arrives while another process holds the write lock past the busy
// timeout: the phone answers that its data is busy and stores nothing; the watch keeps the
// batch and sends it again, and then it is merged.
TEST_F(StaleScreensTest, AWatchBatchWhileTheDataIsBusyIsRefusedAndMergedWhenSentAgain) {
  Feeder app(home(), "app/zentrel");
  app.send("watch start Work\n");
  ASSERT_TRUE(app.waitFor("  Work | running | not sent")) << app.out() << app.err();
  std::atomic<bool> locked{false}, release{false};
  std::thread holder([&] {
    auto db = Database::open(dao->path());
    ASSERT_TRUE(db && db->beginExclusiveTransaction());
    locked = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    db->rollback();
  });
  while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  app.send("watch send\n");
  const bool refused = app.waitFor("kept to send again");
  release = true;
  holder.join();
  ASSERT_TRUE(refused) << app.out() << app.err();
  EXPECT_NE(app.out().find("the phone answered busy: Another program is changing the data"),
            std::string::npos)
      << app.out();
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs"), 0);

  app.send("watch send\nquit\n");
  EXPECT_EQ(app.finish(), 0) << app.err();
  EXPECT_NE(app.out().find("sent 1, the phone answered success"), std::string::npos) << app.out();
  EXPECT_EQ(running(), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs"), 1);
}

}  // namespace
