// What the application puts right when it starts, through the shipped program: stretches that
// earlier builds closed just before they began, and preferences writes a kill cut off (the
// latter only under each suite's file lock, so a live writer's temporary file stays).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/BinaryRun.h"

namespace fs = std::filesystem;

namespace {

class StartUpCleaningTest : public ServiceTest {
 protected:
  static std::string preferences(const std::string& name) {
    return Home::preferences() + "/" + name;
  }
  static void touch(const std::string& path) { std::ofstream(path) << "<?xml half"; }
};

TEST_F(StartUpCleaningTest, StretchesEndingJustBeforeTheyBeganAreRepairedAtLaunch) {
  auto work = newType("Work");
  auto log = storedLog(work, {{at(8, 0), at(8, 30)}, {at(9, 0), at(9, 10)}});
  exec("UPDATE time_intervals SET finish = start - 0.6, sync_status = 0 WHERE guid = ?",
       {log->timeIntervals[0]->guid});
  exec("UPDATE time_intervals SET finish = start - 40, sync_status = 0 WHERE guid = ?",
       {log->timeIntervals[1]->guid});
  BinaryRun app = runBinary(home(), "app/zentrel", "", "quit\n");
  ASSERT_EQ(app.status, 0) << app.err;
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE guid = ? AND finish = start AND "
                   "sync_status = 1",
                   {log->timeIntervals[0]->guid}),
            1);
  // Not what the race wrote: left for a person to see, and a backup refuses it by name.
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE guid = ? AND finish = start - 40",
                   {log->timeIntervals[1]->guid}),
            1);
  bool logged = false;
  for (const auto& line : logLines(home() + "/Documents"))
    logged = logged || line.find("stored as zero length") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(StartUpCleaningTest, InterruptedPreferencesWritesAreSweptOnlyWhenNoWriterIsAtWork) {
  UserDefaults::standardUserDefaults().setBool(true, "kept");
  UserDefaults::standardUserDefaults().synchronize();
  const std::string standard = std::string(UserDefaults::kStandardSuiteName) + ".plist";
  const std::string group = std::string(Home::kAppGroup) + ".plist";
  touch(preferences(standard + ".tmp-Ab12Cd"));
  touch(preferences(group + ".tmp-Xy34Zw"));
  touch(preferences("unrelated.tmp-1"));

  // A writer of the app-group suite is between its temporary file and the rename: the launch
  // waits for it rather than take its file.
  const int fd = ::open(preferences(group + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::atomic<bool> done{false};
  BinaryRun app;
  std::thread launch([&] {
    app = runBinary(home(), "app/zentrel", "", "quit\n");
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(fs::exists(preferences(group + ".tmp-Xy34Zw")));
  EXPECT_FALSE(done);
  ::close(fd);  // the writer is done
  launch.join();
  ASSERT_EQ(app.status, 0) << app.err;
  EXPECT_FALSE(fs::exists(preferences(group + ".tmp-Xy34Zw")));
  EXPECT_FALSE(fs::exists(preferences(standard + ".tmp-Ab12Cd")));
  EXPECT_TRUE(fs::exists(preferences("unrelated.tmp-1")));
  EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("kept"));
}

}  // namespace
