// The shipped `zentrel` stopped or killed in the middle of a whole-file write (the device's Live
// Activity files): the temporary file a killed writer leaves is removed by the next start, and
// the temporary file of a writer that still runs is left to it, whose write then completes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/app/ZentrelRun.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// `zentrel` on the home with a script, the signal raised just before it first renames a temporary
// file over the System folder's `store`; started without waiting for it.
class Writer {
 public:
  Writer(const std::string& home, const std::string& script, const std::string& store, int signal,
         const TempDir& scratch) {
    const std::string input = scratch.path() + "/input-" + std::to_string(signal) + ".txt";
    std::ofstream(input) << script;
    std::vector<std::string> words = {
        "env",
        "ZENTREL_HOME=" + home,
        "LD_PRELOAD=" + testpaths::binaryDir() + "/tests/libzentrel_rename_signal.so",
        // The sanitizer build's runtime would otherwise refuse a library loaded before it.
        "ASAN_OPTIONS=verify_asan_link_order=0",
        "ZENTREL_TEST_RENAME_TARGET=/" + store,
        "ZENTREL_TEST_RENAME_SIGNAL=" + std::to_string(signal),
        testpaths::binaryDir() + "/app/zentrel"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // `env` replaces itself with the program: the process id is the writer's.
    if (posix_spawnp(&pid_, "env", &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Writer() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  // Waits until the writer stops or ends; its status as waitpid gives it.
  int waitForStopOrEnd() {
    int status = 0;
    if (waitpid(pid_, &status, WUNTRACED) == pid_ && !WIFSTOPPED(status)) ended_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// The temporary files of the home's System folder.
std::set<std::string> leftovers(const std::string& home) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(home + "/System", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".tmp") names.insert(it->path().filename().string());
  return names;
}

std::string temporaryOf(const std::string& store, pid_t pid) {
  return store + "." + std::to_string(pid) + ".tmp";
}

class KilledWriterTest : public ZentrelTest {};

TEST_F(KilledWriterTest, TheNextStartRemovesAKilledWritersFileAndLeavesALiveWriteAlone) {
  ASSERT_EQ(runZentrel(home(), "tap Continue\nquit\n").status, 0);
  TempDir scratch;

  // Killed between writing the Live Activity store's temporary file and renaming it.
  Writer killed(home(), "open zentrel2://start/Work\nquit\n", "LiveActivities.json", SIGKILL,
                scratch);
  ASSERT_GT(killed.pid(), 0);
  const int status = killed.waitForStopOrEnd();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_EQ(leftovers(home()),
            std::set<std::string>{temporaryOf("LiveActivities.json", killed.pid())});

  // Stopped at the same point of writing the device's Live Activities setting: a write under way.
  Writer live(home(), "liveactivities off\nquit\n", "LiveActivitiesSetting.json", SIGSTOP,
              scratch);
  ASSERT_GT(live.pid(), 0);
  ASSERT_TRUE(WIFSTOPPED(live.waitForStopOrEnd()));
  const std::set<std::string> underWay{temporaryOf("LiveActivitiesSetting.json", live.pid())};

  // A start that writes nothing removes the killed writer's file only.
  ASSERT_EQ(runZentrel(home(), "quit\n").status, 0);
  EXPECT_EQ(leftovers(home()), underWay);

  // The live writer goes on: its rename lands, and nothing is left.
  kill(live.pid(), SIGCONT);
  const int liveStatus = live.waitForStopOrEnd();
  EXPECT_TRUE(WIFEXITED(liveStatus) && WEXITSTATUS(liveStatus) == 0) << liveStatus;
  EXPECT_EQ(leftovers(home()), std::set<std::string>{});
  EXPECT_NE(runZentrel(home(), "liveactivities\nquit\n").out.find("(Live Activities off)"),
            std::string::npos);
}

}  // namespace
