// How the programs end when they cannot go on or are asked to stop: every start ends by itself,
// soon, with its status and its message, never by a crash signal and never left running. The
// font loading that a window's start begins is the thread that once outlived main; a hook holds
// it inside a font load until the process is ending, so that path runs every time, and the
// timing-dependent paths run twenty times each, side by side.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"
#include "tests/window/WindowSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStarts = 20;
constexpr double kLimitSeconds = 10;

using Env = std::vector<std::pair<std::string, std::string>>;  // an empty value unsets

struct Ending {
  int status = -1;  // the exit status, when it exited
  int signal = 0;   // the signal that ended it, when one did
  bool killed = false;  // by the limit
  double seconds = 0;
  std::string err;
};

std::string describe(const Ending& e) {
  return "status " + std::to_string(e.status) + ", signal " + std::to_string(e.signal) +
         (e.killed ? ", killed at the limit" : "") + ", " + std::to_string(e.seconds) +
         " s, stderr:\n" + e.err;
}

// Whether the process has its SIGTERM handler in place (its main has begun).
bool catchesSigterm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1;
  }
  return false;
}

// A display number no X server uses on this machine.
std::string unusedDisplay() {
  int n = 90;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  return ":" + std::to_string(n);
}

class ExitPathsTest : public ZentrelTest {
 protected:
  // Runs `count` starts of `program`, several side by side, each on a home of its own
  // (`prepare` fills it first), standard input empty. `started`, when given, runs once the
  // process's main has begun (with the start's number). Each start is killed at the limit.
  std::vector<Ending> starts(int count, const std::string& program,
                             const std::vector<std::string>& args, const Env& env,
                             const std::function<void(const std::string&)>& prepare = nullptr,
                             const std::function<void(int, pid_t)>& started = nullptr,
                             double limitSeconds = kLimitSeconds) {
    // Side by side, yet leaving room for the tests that run beside this one.
    const int parallel =
        std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, std::min(count, 4));
    std::vector<Ending> endings(count);
    const std::string path = testpaths::binaryDir() + "/" + program;
    const std::string suppressions = testpaths::sourceDir() + "/tests/window/x11-sdl.supp";
    for (int first = 0; first < count; first += parallel) {
      const int last = std::min(count, first + parallel);
      struct Running {
        pid_t pid;
        std::string errPath;
        std::chrono::steady_clock::time_point at;
      };
      std::vector<Running> running;
      for (int i = first; i < last; ++i) {
        const std::string home = folder.path() + "/home-" + std::to_string(i);
        fs::create_directories(home);
        if (prepare) prepare(home);
        const std::string errPath = home + "/stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
          const int in = open("/dev/null", O_RDONLY);
          const int out = open("/dev/null", O_WRONLY);
          const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          dup2(in, 0);
          dup2(out, 1);
          dup2(err, 2);
          setenv("ZENTREL_HOME", home.c_str(), 1);
          setenv("LSAN_OPTIONS", ("suppressions=" + suppressions + ":print_suppressions=0").c_str(),
                 1);
          // A sanitizer build's leak check takes a second or two at each exit; the repeated
          // starts leave it to the other tests (the single held start keeps it).
          if (count > 1) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
          for (const auto& [name, value] : env) {
            if (value.empty()) {
              unsetenv(name.c_str());
            } else {
              setenv(name.c_str(), value.c_str(), 1);
            }
          }
          std::vector<char*> argv{const_cast<char*>(path.c_str())};
          for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
          argv.push_back(nullptr);
          execv(path.c_str(), argv.data());
          _exit(127);
        }
        running.push_back({pid, errPath, std::chrono::steady_clock::now()});
      }
      if (started) {
        for (int i = first; i < last; ++i) {
          const pid_t pid = running[i - first].pid;
          eventually([pid] { return catchesSigterm(pid) || waitpid(pid, nullptr, WNOHANG) != 0; },
                     limitSeconds);
          started(i, pid);
        }
      }
      for (int i = first; i < last; ++i) {
        const Running& r = running[i - first];
        Ending& e = endings[i];
        int raw = 0;
        for (;;) {
          if (waitpid(r.pid, &raw, WNOHANG) == r.pid) break;
          const double elapsed =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - r.at).count();
          if (elapsed > limitSeconds) {
            e.killed = true;
            kill(r.pid, SIGKILL);
            waitpid(r.pid, &raw, 0);
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        e.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.at).count();
        if (WIFEXITED(raw)) e.status = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw) && !e.killed) e.signal = WTERMSIG(raw);
        e.err = slurp(r.errPath);
      }
    }
    return endings;
  }

  // Every start ended by itself within the limit, with `status` and exactly `message` on
  // standard error (or any standard error, when `message` is empty).
  void expectEveryEnding(const std::vector<Ending>& endings, int status,
                         const std::string& message) {
    for (size_t i = 0; i < endings.size(); ++i) {
      const Ending& e = endings[i];
      EXPECT_TRUE(!e.killed && e.signal == 0 && e.status == status &&
                  (message.empty() || e.err == message))
          << "start " << i << ": " << describe(e);
    }
  }

  static void makeDatabaseUnusable(const std::string& home) {
    fs::create_directories(home + "/group.com.quillmoss.zentrel2");
    std::ofstream(home + "/group.com.quillmoss.zentrel2/database.sqlite", std::ios::trunc)
        << "plain text where the database should be";
  }
  static std::string unusableMessage(const std::string& home) {
    return "zentrel: the database at " + home +
           "/group.com.quillmoss.zentrel2/database.sqlite cannot be used: file is not a "
           "database.\n";
  }

  TempDir folder;
};

// The font loading is held inside a face's load until main has returned from the program's own
// work, whether the start ended for want of a display or of a usable database: the process
// waits for that load, stops the loading and exits with the start's status and message.
TEST_F(ExitPathsTest, TheFontLoadingHeldWhileMainReturnsEndsWithTheProcess) {
  const std::string display = unusedDisplay();
  VirtualDisplay working(800, 600);
  ASSERT_TRUE(working.ok()) << "Xvfb did not start";
  struct Case {
    const char* what;
    std::string display;
    bool unusable;
  };
  for (const Case& c : {Case{"no display", display, false},
                        Case{"an unusable database", working.name(), true}}) {
    SCOPED_TRACE(c.what);
    const auto endings = starts(
        1, "app/zentrel", {"--window"},
        {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", ""}, {"ZENTREL_TEST_HOLD_WARMUP", "1"}},
        c.unusable ? makeDatabaseUnusable : std::function<void(const std::string&)>(), nullptr,
        // The hold itself lasts up to 5 s and the face it then loads is slow under the
        // sanitizers on a busy machine; a hang still meets this limit.
        3 * kLimitSeconds);
    ASSERT_EQ(endings.size(), 1u);
    const std::string home = folder.path() + "/home-0";
    const std::string refusal =
        c.unusable ? unusableMessage(home)
                   : "zentrel: no display: the X display " + display + " does not answer.\n";
    expectEveryEnding(endings, 1, "");
    // The hold happened (the path ran), and the refusal reads once.
    EXPECT_NE(endings[0].err.find("warm-up: held inside a font load\n"), std::string::npos)
        << endings[0].err;
    const size_t at = endings[0].err.find(refusal);
    EXPECT_NE(at, std::string::npos) << endings[0].err;
    EXPECT_EQ(endings[0].err.find(refusal, at + 1), std::string::npos) << endings[0].err;
    fs::remove_all(home);
  }
}

// No display to open the window on, named by the environment: X11 or Wayland.
TEST_F(ExitPathsTest, AStartWithoutAReachableDisplayEndsWithItsReasonEveryTime) {
  const std::string x11 = unusedDisplay();
  TempDir runtime;  // where a Wayland client looks for the display's socket
  const std::string wayland = "zentrel-test-no-compositor";
  expectEveryEnding(
      starts(kStarts, "app/zentrel", {"--window"}, {{"DISPLAY", x11}, {"WAYLAND_DISPLAY", ""}}),
      1, "zentrel: no display: the X display " + x11 + " does not answer.\n");
  fs::remove_all(folder.path());
  fs::create_directories(folder.path());
  expectEveryEnding(
      starts(kStarts, "app/zentrel", {"--window"},
             {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", wayland}, {"XDG_RUNTIME_DIR", runtime.path()}}),
      1, "zentrel: no display: the Wayland display " + wayland + " does not answer.\n");
  // With neither named, nothing is started at all.
  const BinaryRun none =
      runBinary(home(), "app/zentrel", "--window", "", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "zentrel: no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n");
}

// A database that cannot be used, while the window opens on a working display.
TEST_F(ExitPathsTest, AnUnusableDatabaseOnAWorkingDisplayEndsWithItsReasonEveryTime) {
  VirtualDisplay display(800, 600);
  ASSERT_TRUE(display.ok()) << "Xvfb did not start";
  const auto endings = starts(kStarts, "app/zentrel", {"--window"},
                              {{"DISPLAY", display.name()}, {"WAYLAND_DISPLAY", ""}},
                              makeDatabaseUnusable);
  for (int i = 0; i < kStarts; ++i) {
    SCOPED_TRACE(i);
    expectEveryEnding({endings[i]}, 1,
                      unusableMessage(folder.path() + "/home-" + std::to_string(i)));
  }
}

// SIGTERM at moments spread over the window's opening and the launch beside it: the normal
// shutdown, then the status a shell gives a terminated command.
TEST_F(ExitPathsTest, SigtermWhileTheWindowOpensShutsDownNormally) {
  VirtualDisplay display(800, 600);
  ASSERT_TRUE(display.ok()) << "Xvfb did not start";
  const auto endings = starts(kStarts, "app/zentrel", {"--window"},
                              {{"DISPLAY", display.name()}, {"WAYLAND_DISPLAY", ""}}, nullptr,
                              [](int i, pid_t pid) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(40 * (i % 5)));
                                kill(pid, SIGTERM);
                              });
  expectEveryEnding(endings, 143, "");
}

}  // namespace
