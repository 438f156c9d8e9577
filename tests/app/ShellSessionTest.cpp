// Scripted sessions of the interactive shell. Through the real `zentrel` binary on a temporary
// home: the application starts with its tab bar and the shell answers each command with the
// screen. In process, on the launched application: the Activities tab driven by what a person
// reads in the dump, down to the controls inside its rows.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/User.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Window.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace {

struct Session {
  int status = -1;
  std::string out;
};

// `env` holds further variables for the run, e.g. "ZENTREL_LOCALE=en_US".
Session runZentrel(const std::string& home, const std::string& args, const std::string& script,
                   const std::string& env = "") {
  TempDir dir;
  std::string scriptPath = dir.path() + "/script.txt";
  std::ofstream(scriptPath) << script;
  std::string command = env + " ZENTREL_HOME='" + home + "' '" + testpaths::binaryDir() +
                        "/app/zentrel' " + args + " < '" + scriptPath + "' 2>/dev/null";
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

// The tab bar as the screen after `command` shows it, without the numbers.
std::string tabsAfter(const std::string& out, const std::string& command) {
  size_t at = out.find("> " + command + "\n");
  if (at == std::string::npos) return "";
  at = out.find("[Tabs]", at);
  if (at == std::string::npos) return "";
  std::string line = out.substr(at, out.find('\n', at) - at);
  return std::regex_replace(line, std::regex(" #[0-9]+"), "");
}

class ShellSessionTest : public ZentrelTest {};

TEST_F(ShellSessionTest, ScriptedSessionDrivesTheApplication) {
  Session run = runZentrel(home(), "",
                           "show\n"
                           "tab 2\n"
                           "open zentrel2://start/Nothing\n"
                           "background\n"
                           "foreground\n"
                           "tab 1\n"
                           "tap Work\n"
                           "alert Start\n"
                           "wait 120\n"
                           "tap Pause\n"
                           "alert Pause\n"
                           "quit\n"
                           "show\n");
  ASSERT_EQ(run.status, 0) << run.out;
  std::istringstream lines(run.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first, "> show");
  // The Activities screen has its add button on the right of the bar.
  EXPECT_EQ(second, "[Nav] \"Activities\" | [+] #1");
  // The type grid's rows list their buttons, the default types by name.
  EXPECT_NE(run.out.find("  #2 (row)\n    [Sleep] #3\n"), std::string::npos) << run.out;
  // The History tab: search on the left, the three mode buttons in the middle, add on the right,
  // the period header with its arrows.
  EXPECT_NE(run.out.find("> tab 2\n[Nav] [Search] #1 \"[btnList_ios7_dark] #2"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("    [Previous period] #7\n    [Next period] #8\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("(in the background)"), std::string::npos);
  // Tabs whose items carry only images are reachable by number.
  EXPECT_NE(run.out.find("[Tabs] *Activities* #19 |  #20 |  #21 |  #22 |  #23"), std::string::npos)
      << run.out;
  // Started from its grid button, paused from its row: the row offers resume and stop.
  EXPECT_NE(run.out.find("> alert Pause\n[Nav] \"Activities\" | [+] #1\n-- --\n"
                         "  #2 Work | 00:02 | 00\n    [(button)] #3\n    [ac_btnPlay_ios7] #4\n"
                         "    [btnStop] #5\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("? "), std::string::npos) << run.out;
  // Nothing after "quit" runs.
  EXPECT_EQ(run.out.find("> show", 1), std::string::npos);
}

TEST_F(ShellSessionTest, TheLanguageChosenInSettingsIsTheApplicationsAtTheNextStart) {
  const std::string system = "ZENTREL_LOCALE=en_US";
  Session english = runZentrel(home(), "",
                               "tab 3\ntab 4\ntab 5\ntap Settings\ntap Advanced\ntap Language\n"
                               "tap Русский\n"
                               "alert Close\nquit\n",
                               system);
  ASSERT_EQ(english.status, 0) << english.out;
  EXPECT_EQ(tabsAfter(english.out, "tab 5"), "[Tabs] Activities |  | Goals | Types | *More*");
  EXPECT_NE(english.out.find("Language | Russian >"), std::string::npos) << english.out;

  // Started again: Russian tabs, screens, dates and alerts; Japanese is chosen in turn.
  Session russian = runZentrel(home(), "",
                               "tab 2\ntab 3\ntab 4\ntab 5\ntap Настройки\ntap Дополнительно\n"
                               "tap Язык\ntap Japanese\nquit\n",
                               system);
  ASSERT_EQ(russian.status, 0) << russian.out;
  EXPECT_EQ(tabsAfter(russian.out, "tab 5"), "[Tabs] Занятия |  | Цели | Типы | *Ещё*");
  // The History header is a date in Russian, whichever day the run falls on.
  const size_t history = russian.out.find("> tab 2\n");
  ASSERT_NE(history, std::string::npos) << russian.out;
  const std::string header =
      russian.out.substr(history, russian.out.find("[Previous period]", history) - history);
  bool russianMonth = false;
  for (const char* month : {"января", "февраля", "марта", "апреля", "мая", "июня", "июля",
                            "августа", "сентября", "октября", "ноября", "декабря"})
    russianMonth = russianMonth || header.find(month) != std::string::npos;
  EXPECT_TRUE(russianMonth) << header;
  EXPECT_NE(russian.out.find("Язык | Японский >"), std::string::npos) << russian.out;
  EXPECT_NE(russian.out.find("[Alert] Внимание\n"
                             "  Изменения вступят в силу после перезапуска приложения\n"
                             "  (Закрыть)"),
            std::string::npos)
      << russian.out;

  Session japanese =
      runZentrel(home(), "", "tab 3\ntab 4\ntab 5\ntab 1\ntap Work\nalert 開始\nquit\n", system);
  ASSERT_EQ(japanese.status, 0) << japanese.out;
  EXPECT_EQ(tabsAfter(japanese.out, "tab 1"),
            "[Tabs] *アクティビティ* |  | 目標 | タイプ | その他");
  EXPECT_NE(japanese.out.find(
                "[Alert] 警告\n  アクティビティを開始しますか？\n  (キャンセル) (cancel) #"),
            std::string::npos)
      << japanese.out;
  // Its button, in Japanese too, starts the activity.
  EXPECT_NE(japanese.out.find(
                "> alert 開始\n[Nav] \"アクティビティ\" | [+] #1\n-- --\n  #2 Work | 00:00"),
            std::string::npos)
      << japanese.out;
}

TEST_F(ShellSessionTest, PrintHomeKeepsReportingWhereTheDataLives) {
  Session run = runZentrel(home(), "--print-home", "");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Zentrel data lives in " + home()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("database.sqlite"), std::string::npos);
  EXPECT_EQ(runZentrel(home(), "--bogus", "").status, 2);
}

// The real Activities tab, driven only by commands a person would type after reading the screen.
class ActivitiesShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    launch();
    clearTypes();
    reading = newType("Reading");
    newType("Work");
    Ref<User> user = UserService::sharedInstance().user();
    user->pauseEnabled = true;
    user->warnOnStartStopActivity = true;
    UserService::sharedInstance().updateUser(user);
    shell = std::make_unique<ui::Shell>(*delegate->window);
  }
  // Runs one command and returns the screen it answers with.
  std::string run(const std::string& command) {
    std::ostringstream out;
    EXPECT_TRUE(shell->execute(command, out));
    return out.str();
  }
  int32_t stateOfTheOnlyActivity() {
    std::vector<Ref<TimeLog>> logs = inProgress(reading);
    return logs.size() == 1 ? logs[0]->state : -1;
  }

  Ref<LogCategory> reading;
  std::unique_ptr<ui::Shell> shell;
};

TEST_F(ActivitiesShellTest, TypeButtonStartsAndTheRowsControlsPauseResumeAndStop) {
  std::string screen = run("show");
  EXPECT_NE(screen.find("    [Reading] #"), std::string::npos) << screen;
  EXPECT_NE(screen.find("    [Work] #"), std::string::npos) << screen;

  screen = run("tap Reading");
  EXPECT_NE(screen.find("Are you sure you want to start the activity?"), std::string::npos)
      << screen;
  // The alert is modal: the grid under it refuses until it is answered.
  EXPECT_NE(run("tap Work").find("? an alert is open: answer it first"), std::string::npos);
  screen = run("alert Start");
  EXPECT_EQ(stateOfTheOnlyActivity(), ActivityState::kRunning) << screen;
  EXPECT_NE(screen.find("  #2 Reading | 00:00 | 00\n    [(button)] #3\n    [ac_btnPause_ios7] #4\n"
                        "    [btnStop] #5\n"),
            std::string::npos)
      << screen;

  run("wait 120");
  run("tap Pause");
  screen = run("alert Pause");
  EXPECT_EQ(stateOfTheOnlyActivity(), ActivityState::kPaused) << screen;
  EXPECT_EQ(screen.find("btnPause"), std::string::npos) << screen;
  EXPECT_NE(screen.find("    [ac_btnPlay_ios7] #4\n"), std::string::npos) << screen;

  run("wait 60");
  run("tap #4");  // resume, by number
  screen = run("alert Resume");
  EXPECT_EQ(stateOfTheOnlyActivity(), ActivityState::kRunning) << screen;

  run("tap Stop");
  screen = run("alert Stop");
  EXPECT_TRUE(inProgress(reading).empty()) << screen;
  EXPECT_EQ(screen.find("btnStop"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("? "), std::string::npos) << screen;
}

}  // namespace
