// Starts that wait for the write lock, through the shipped programs: another connection holds
// the lock while two starts arrive (two voice intents, or a link to the application and a voice
// intent). Whichever goes second closes the first one's fresh stretch, and with the minimum
// duration none that stretch must never end before it began, nor its activity be removed.
#include <atomic>
#include <chrono>
#include <thread>

#include "Classes/Model/ActivityState.h"
#include "platform/foundation/Clock.h"
#include "tests/bridge/BridgeTestSupport.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/Feeder.h"

namespace {

using namespace std::chrono_literals;

double wallNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class LockRaceTest : public BridgeTest {
 protected:
  static constexpr int kTrials = 20;

  void SetUp() override {
    BridgeTest::SetUp();
    Clock::unpin();  // the programs run on the real clock
    setGroup("activityMinDuration", Value(int64_t{0}));
    setGroup("actionOnNewActivity", Value(int64_t{2}));  // a start pauses the others
    setGroup("pauseEnabled", Value(true));
    group()->synchronize();
    // The application reads its own copy of the minimum.
    UserDefaults::standardUserDefaults().setInteger(0, "activityMinDuration");
    UserDefaults::standardUserDefaults().synchronize();
    work = newType("Work");
    sleep = newType("Sleep");
  }

  // Holds the write lock from another connection for `hold`, from when locked() turns true;
  // released() is the wall-clock time just before it let go.
  class LockHolder {
   public:
    LockHolder(const std::string& path, std::chrono::milliseconds hold)
        : thread_([this, path, hold] {
            auto db = Database::open(path);
            if (!db || !db->beginExclusiveTransaction()) {
              locked_ = true;
              return;
            }
            locked_ = true;
            std::this_thread::sleep_for(hold);
            released_ = wallNow();
            db->rollback();
          }) {
      while (!locked_) std::this_thread::sleep_for(5ms);
    }
    ~LockHolder() { join(); }
    double released() {
      join();
      return released_;
    }

   private:
    void join() {
      if (thread_.joinable()) thread_.join();
    }
    std::atomic<bool> locked_{false};
    double released_ = 0;
    std::thread thread_;
  };

  // A voice start of `type` run in its own thread; ended() is when the program had finished.
  struct IntentStart {
    IntentStart(const std::string& home, const std::string& type)
        : thread([this, home, type] {
            status = runBinary(home, "extensions/kickvane", "start " + type).status;
            ended = wallNow();
          }) {}
    void join() { thread.join(); }
    int status = -1;
    double ended = 0;
    std::thread thread;
  };

  // The latest activity of the type: its first stretch's start, or its running start.
  double latestBegin(const Ref<LogCategory>& type) {
    return real(
        "SELECT MAX(COALESCE(l.start_date, (SELECT MIN(i.start) FROM time_intervals i "
        "WHERE i.log_guid = l.guid))) FROM logs l WHERE l.category_guid = ?",
        {type->guid});
  }
  int64_t removed() { return number("SELECT COUNT(*) FROM logs WHERE is_deleted = 1"); }

  Ref<LogCategory> work, sleep;
};

// Two voice starts arrive while the lock is held, the second a little after the first.
TEST_F(LockRaceTest, TwoVoiceStartsWaitingForTheLockCloseNothingBeforeItBegan) {
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    LockHolder lock(dao->path(), 700ms);
    IntentStart first(home(), "Work");
    std::this_thread::sleep_for(150ms);
    IntentStart second(home(), "Sleep");
    const double released = lock.released();
    first.join();
    second.join();
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    // Both were held up by the lock: they ended after it was let go and took their time then.
    EXPECT_GT(second.ended, released);
    EXPECT_GE(latestBegin(sleep), released);
    EXPECT_GE(latestBegin(work), released);
  }
  EXPECT_EQ(backwards(), 0);
  EXPECT_EQ(removed(), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs"), 2 * kTrials);
}

// A link starts Work in the running application while the lock is held; a voice start of Sleep
// follows. Whichever waits longer pauses the other: the paused one keeps its stretch (of zero
// length or more) and its comment.
TEST_F(LockRaceTest, ALinkAndAVoiceStartWaitingForTheLockCloseNothingBeforeItBegan) {
  Feeder app(home(), "app/zentrel");
  // Each "show" is echoed once the commands before it are done.
  app.send("tap Continue\nshow\n");
  ASSERT_TRUE(app.waitFor("> show")) << app.out() << app.err();
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    LockHolder lock(dao->path(), 700ms);
    app.send("open zentrel2://start/Work?comment=app" + std::to_string(trial) + "\nshow\n");
    std::this_thread::sleep_for(150ms);
    IntentStart second(home(), "Sleep");
    const double released = lock.released();
    second.join();
    ASSERT_TRUE(app.waitFor("> show", trial + 2)) << app.out() << app.err();
    ASSERT_EQ(second.status, 0);
    EXPECT_GT(second.ended, released);
    EXPECT_GE(latestBegin(sleep), released);
    EXPECT_GE(latestBegin(work), released);
    EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE comment = ? AND is_deleted = 0",
                     {"app" + std::to_string(trial)}),
              1);
  }
  app.send("quit\n");
  EXPECT_EQ(app.finish(), 0) << app.err();
  EXPECT_EQ(backwards(), 0);
  EXPECT_EQ(removed(), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE category_guid = ?", {sleep->guid}), kTrials);
}

}  // namespace
