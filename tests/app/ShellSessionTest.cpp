// A scripted session piped through the real `zentrel` binary on a temporary home: the application
// starts with its tab bar, the shell answers each command with the screen, and a command URL
// typed into the shell starts an activity in the database the binary made.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/ZentrelTest.h"

namespace {

struct Session {
  int status = -1;
  std::string out;
};

Session runZentrel(const std::string& home, const std::string& args, const std::string& script) {
  TempDir dir;
  std::string scriptPath = dir.path() + "/script.txt";
  std::ofstream(scriptPath) << script;
  std::string command = "ZENTREL_HOME='" + home + "' '" + ZENTREL_BINARY_DIR + "/app/zentrel' " +
                        args + " < '" + scriptPath + "' 2>/dev/null";
  Session run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ShellSessionTest : public ZentrelTest {};

TEST_F(ShellSessionTest, ScriptedSessionDrivesTheApplication) {
  Session run = runZentrel(home(), "",
                           "show\n"
                           "tab 2\n"
                           "open zentrel2://start/Nothing\n"
                           "background\n"
                           "foreground\n"
                           "quit\n"
                           "show\n");
  ASSERT_EQ(run.status, 0) << run.out;
  std::istringstream lines(run.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first, "> show");
  EXPECT_EQ(second, "[Nav] \"Activities\" |");
  EXPECT_NE(run.out.find("> tab 2\n[Nav] \"History\" |"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(in the background)"), std::string::npos);
  // Five tabs on the default phone, the second selected after "tab 2".
  EXPECT_NE(run.out.find("[Tabs]  #1 | ** #2 |  #3 |  #4 |  #5"), std::string::npos) << run.out;
  // Nothing after "quit" runs.
  EXPECT_EQ(run.out.find("> show", 1), std::string::npos);
}

TEST_F(ShellSessionTest, PrintHomeKeepsReportingWhereTheDataLives) {
  Session run = runZentrel(home(), "--print-home", "");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Zentrel data lives in " + home()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("database.sqlite"), std::string::npos);
  EXPECT_EQ(runZentrel(home(), "--bogus", "").status, 2);
}

}  // namespace
