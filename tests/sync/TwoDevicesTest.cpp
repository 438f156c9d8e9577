// The README's walk "Sync two devices on one machine", done by the real programs: the local sync
// server started by its script on a data folder, and two `zentrel` processes on two homes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sqlite/Database.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace {

// scripts/sync-server.sh as a person runs it; stopped with Ctrl-C (SIGINT).
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& dataFolder) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string script = testpaths::sourceDir() + "/scripts/sync-server.sh";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      execl("/bin/sh", "sh", script.c_str(), "--data", dataFolder.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    while (firstLine_.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      firstLine_ += c;
    }
    close(fds[0]);
    if (!firstLine_.empty() && firstLine_.back() == '\n') firstLine_.pop_back();
  }
  ~ServerProcess() { stop(); }
  const std::string& firstLine() const { return firstLine_; }
  // Ctrl-C; the exit status.
  int stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGINT);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  std::string firstLine_;
};

// Past the what's-new sheet, sign up as ann and let the first synchronisation finish.
const std::string kSignUp =
    "tap Continue\n"
    "tab 5\n"
    "tap Synchronization\n"
    "tap Sign up\n"
    "type #4 ann@example.com\n"
    "type #6 secret1\n"
    "type #8 secret1\n"
    "toggle #11\n"
    "tap Go\n"
    "sleep 8\n"
    "quit\n";

// More → Synchronization → Synchronize, and time for the server to answer.
const std::string kSynchronize =
    "tab 5\n"
    "tap Synchronization\n"
    "tap Synchronize\n"
    "sleep 8\n"
    "quit\n";

// Past the what's-new sheet to the sign-in screen, and sign in as ann.
const std::string kSignIn =
    "tap Continue\n"
    "tab 5\n"
    "tap Synchronization\n"
    "tap Sign in\n"
    "type #3 ann@example.com\n"
    "type #5 secret1\n"
    "tap #6\n";

class TwoDevicesTest : public ZentrelTest {
 protected:
  BinaryRun device(const std::string& name, const std::string& script) {
    const std::string home = dir.path() + "/" + name;
    std::filesystem::create_directories(home);
    return runBinary(home, "app/zentrel", "", script, {{"ZENTREL_SYNC_SERVER", address}});
  }
  TempDir dir;
  std::string address;
};

TEST_F(TwoDevicesTest, AnActivityStartedOnOneDeviceRunsOnTheOtherAfterSync) {
  ServerProcess server(dir.path() + "/server");
  address = server.firstLine();
  ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;

  // Device A: sign up, then start Read and pause it, and start Work.
  BinaryRun a = device("a", kSignUp);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_NE(a.out.find("ann@example.com | Last sync:"), std::string::npos) << a.out;
  a = device("a",
                       "tap Read\n"
                       "alert Start\n"
                       "wait 60\n"
                       "tap Pause\n"
                       "alert Pause\n"
                       "tap Work\n"
                       "alert Start\n" +
                       kSynchronize);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_NE(a.out.find("ann@example.com | Last sync:"), std::string::npos) << a.out;

  // Device B: sign in; an untouched device takes the account's data without asking.
  BinaryRun b = device("b",
                       kSignIn +
                       "sleep 8\n"
                       "quit\n");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_NE(b.out.find("[Alert] Sync finished"), std::string::npos) << b.out;
  // The next start of B opens on its Activities screen.
  const std::string activities = device("b", "show\nquit\n").out;
  // Work arrives running (it offers pause), Read paused (it offers play).
  EXPECT_NE(activities.find("  #2 Work | "), std::string::npos) << activities << a.out;
  EXPECT_NE(activities.find("[ac_btnPause_ios7] #4"), std::string::npos) << activities;
  EXPECT_NE(activities.find("  #6 Read | 00:01"), std::string::npos) << activities;
  EXPECT_NE(activities.find("[ac_btnPlay_ios7] #8"), std::string::npos) << activities;

  // Ctrl-C stops the server cleanly; the account is still there after a restart.
  EXPECT_EQ(server.stop(), 0);
  ServerProcess again(dir.path() + "/server");
  address = again.firstLine();
  BinaryRun c = device("c",
                       kSignIn +
                       "sleep 8\n"
                       "quit\n");
  EXPECT_NE(c.out.find("[Alert] Sync finished"), std::string::npos) << c.out;
  EXPECT_NE(device("c", "show\nquit\n").out.find("  #2 Work | "), std::string::npos);
}

// The rows a person can tell apart, one line each, in GUID order.
std::string rowsOf(const std::string& home) {
  auto db = Database::open(home + "/group.com.quillmoss.zentrel2/database.sqlite");
  if (!db) return "(no database)";
  std::string out;
  for (const char* sql :
       {"SELECT guid, name, is_deleted FROM categories ORDER BY guid",
        "SELECT guid, category_guid, state, CAST(start_date AS INTEGER), comment, is_deleted FROM "
        "logs ORDER BY guid",
        "SELECT guid, log_guid, category_guid, CAST(start AS INTEGER), CAST(finish AS INTEGER), "
        "comment, is_deleted FROM time_intervals ORDER BY guid"}) {
    ResultSet rs = db->executeQuery(sql);
    while (rs.next()) {
      for (int i = 0; i < rs.columnCount(); ++i) out += rs.stringAt(i).value_or("-") + " | ";
      out += "\n";
    }
  }
  return out;
}

// The README's walk: "Synchronize" right after an edit meets the silent synchronisation the edit
// started; it waits for it and reports success, and the two devices end up alike.
TEST_F(TwoDevicesTest, TheReadmeWalkSyncsRightAfterAnEditWithoutAFailure) {
  ServerProcess server(dir.path() + "/server");
  address = server.firstLine();
  ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
  BinaryRun a = device("a", kSignUp);
  ASSERT_EQ(a.status, 0) << a.err;
  for (const char* type : {"Work", "Sport"}) {
    SCOPED_TRACE(type);
    a = device("a", std::string("tap ") + type + "\nalert Start\n" + kSynchronize);
    ASSERT_EQ(a.status, 0) << a.err;
    const std::string after = a.out.substr(a.out.find("> tap Synchronize"));
    EXPECT_EQ(after.find("success = false"), std::string::npos) << after;
    EXPECT_NE(after.find("[Alert] Synced successfully"), std::string::npos) << after;
    EXPECT_NE(after.find("Status: success"), std::string::npos) << after;
  }

  // B takes the account's data: asked when no interval has finished yet (Sport may have paused
  // or removed Work, by the start rule and how long Work ran), else without a question.
  BinaryRun b = device("b", kSignIn +
                                "sleep 8\n"
                                "tap Delete local and use remote\n"
                                "sleep 8\n"
                                "quit\n");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_NE(b.out.find("[Alert] Sync finished"), std::string::npos) << b.out;
  EXPECT_EQ(rowsOf(dir.path() + "/b"), rowsOf(dir.path() + "/a"));
}

TEST_F(TwoDevicesTest, SignInSaysWhyTheServerCannotBeUsed) {
  struct Case {
    std::string address, reason;
  };
  const Case cases[] = {
      {"http://example.com/", "plain http is allowed only to this machine"},
      {"http://127.0.0.1:1/", "No response from server"},
      {"", "No server address is set."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    address = c.address;
    BinaryRun run = device("d",
                           kSignIn + "sleep 2\n"
                           "quit\n");
    const std::string after = run.out.substr(run.out.rfind("> sleep 2"));
    EXPECT_NE(after.find("[Alert] Login failed"), std::string::npos) << after;
    EXPECT_NE(after.find(c.reason), std::string::npos) << after;
  }
}

}  // namespace
