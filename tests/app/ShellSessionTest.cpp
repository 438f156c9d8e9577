// Scripted sessions of the interactive shell. Through the real `zentrel` binary on a temporary
// home: the application starts with its tab bar and the shell answers each command with the
// screen. In process, on the launched application: the Activities tab driven by what a person
// reads in the dump, down to the controls inside its rows.
#include <sys/stat.h>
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
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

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
  asNewInstallation();
  ZentrelRun run = runZentrel(home(),
                           "show\n"
                           "tap Continue\n"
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
  // The first screen is printed before any command: the Activities screen, with its add button
  // on the right of the bar.
  std::istringstream lines(run.out);
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first, "(modal)");
  // A new installation first sees what is new, once, over the Activities screen.
  EXPECT_NE(run.start().find("What's New\nToday widget\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.after("show"), run.start());
  // The Activities screen has its add button on the right of the bar.
  EXPECT_EQ(run.after("tap Continue").rfind("[Nav] \"Activities\" | [+] #1\n", 0), 0u) << run.out;
  // The type grid's rows list their buttons, the default types by name.
  EXPECT_NE(run.out.find("  #2 (row)\n    [Sleep] #3\n"), std::string::npos) << run.out;
  // The History tab: search on the left, add on the right, the period header with its arrows.
  EXPECT_NE(run.out.find("> tab 2\n[Nav] [Search] #1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(in the background)"), std::string::npos);
  // Tabs whose items carry only images go by the screens they open.
  EXPECT_NE(run.out.find("[Tabs] *Activities* #19 | History #20 | Goals #21 | Types #22 | More #23"),
            std::string::npos)
      << run.out;
  // Started from its grid button, paused from its row: the row offers resume and stop.
  EXPECT_NE(run.out.find("> alert Pause\n[Nav] \"Activities\" | [+] #1\n-- --\n"
                         "  #2 Work | 00:02 | 00\n    [(button)] #3\n    [ac_btnPlay_ios7] #4\n"
                         "    [btnStop] #5\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("? "), std::string::npos) << run.out;
  // Nothing after "quit" runs.
  EXPECT_EQ(run.after("show", 2), "");
  // The next start goes straight to the Activities screen.
  run = runZentrel(home(), "quit\n");
  EXPECT_EQ(run.start().rfind("[Nav] \"Activities\" | [+] #1\n", 0), 0u) << run.out;
}

TEST_F(ShellSessionTest, TheLanguageChosenInSettingsIsTheApplicationsAtTheNextStart) {
  const std::string system = "ZENTREL_LOCALE=en_US";
  ZentrelRun english = runZentrel(home(),
                               "tab 3\ntab 4\ntap Continue\ntap Continue\ntab 5\ntap Settings\n"
                               "tap Advanced\ntap Language\n"
                               "tap Русский\n"
                               "alert Close\nquit\n",
                               "", system);
  ASSERT_EQ(english.status, 0) << english.out;
  EXPECT_EQ(tabsAfter(english.out, "tab 5"), "[Tabs] Activities | History | Goals | Types | *More*");
  EXPECT_NE(english.out.find("Language | Russian >"), std::string::npos) << english.out;

  // Started again: Russian tabs, screens, dates and alerts; Japanese is chosen in turn.
  ZentrelRun russian = runZentrel(home(),
                               "tab 2\ntab 3\ntab 4\ntab 5\ntap Настройки\ntap Дополнительно\n"
                               "tap Язык\ntap Japanese\nquit\n",
                               "", system);
  ASSERT_EQ(russian.status, 0) << russian.out;
  EXPECT_EQ(tabsAfter(russian.out, "tab 5"), "[Tabs] Занятия | История | Цели | Типы | *Ещё*");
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

  ZentrelRun japanese =
      runZentrel(home(), "tab 3\ntab 4\ntab 5\ntab 1\ntap Work\nalert 開始\nquit\n", "", system);
  ASSERT_EQ(japanese.status, 0) << japanese.out;
  EXPECT_EQ(tabsAfter(japanese.out, "tab 1"),
            "[Tabs] *アクティビティ* | 履歴 | 目標 | タイプ | その他");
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
  ZentrelRun run = runZentrel(home(), "", "--print-home");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Zentrel data lives in " + home()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("database.sqlite"), std::string::npos);
  EXPECT_EQ(runZentrel(home(), "", "--bogus").status, 2);
}

TEST_F(ShellSessionTest, NoLineCanCrashOrHangTheApplication) {
  // Every command with nothing, nonsense or out-of-range input, on screens where it has no
  // target: each answers with one line, and the application keeps running to the end.
  const char* lines[] = {
      "tap",        "tap #0",          "tap #99999999999999999999", "tap \xff\xfe",
      "alert",      "alert Nothing",   "toggle",                    "tab 0",
      "tab 99",     "tab -1",          "type #999 x",               "return",
      "delete",     "delete #1",       "swipe",                     "swipe #2 Explode",
      "pick",       "pick #1",         "pick 25:99",                "pick #2 1999-13-40 99:99",
      "slide",      "slide nan",       "slide #1 1e308",            "touch 2 2",
      "touch",      "hold",            "hold #1 -5",                "hold Nothing 1e300",
      "drag",       "drag #2",         "drag #2 to #999",           "shake",
      "page",       "page sideways",   "files",                     "files /proc/self/fd/0",
      "open",       "open ::::",       "wait",                      "wait -1",
      "wait nan",   "wait 1e300",      "rotate",                    "back",
      "back",       "back",            "frobnicate",                "TAP Work"};
  std::string script;
  for (const char* line : lines) script += std::string(line) + "\n";
  ZentrelRun run = runZentrel(home(), script + "show\n");
  ASSERT_EQ(run.status, 0) << run.out;
  for (const char* line : lines) {
    std::string answer = run.after(line);
    EXPECT_FALSE(answer.empty()) << line;
  }
  EXPECT_NE(run.after("show").find("[Tabs]"), std::string::npos) << run.out;
  EXPECT_NE(run.after("frobnicate"), "");
  EXPECT_EQ(run.after("frobnicate"), "? unknown command: frobnicate (try help)\n");
  EXPECT_EQ(run.after("open").rfind("? missing URL: open <url>\n", 0), 0u) << run.after("open");
}

// `help` lists every command, also those whose usage is longer than the column, down to the last
// lines.
TEST_F(ShellSessionTest, HelpPrintsEveryLine) {
  ZentrelRun run = runZentrel(home(), "help\nquit\n");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string help = run.after("help");
  EXPECT_EQ(help.find("? "), std::string::npos) << help;
  EXPECT_NE(help.find("\n  watch [show] | start <type>"), std::string::npos) << help;
  EXPECT_NE(help.find("\n  quit "), std::string::npos) << help;
  EXPECT_NE(help.find("\nTargets go by their text"), std::string::npos) << help;
}

TEST_F(ShellSessionTest, TheScreenSizeIsChosenAtStart) {
  // A narrow phone has room for four tabs: Goals moves into the More tab.
  ZentrelRun narrow = runZentrel(home(), "rotate\n", "", "ZENTREL_SCREEN=320x568");
  EXPECT_NE(narrow.start().find("[Tabs] *Activities* #19 | History #20 | Types #21 | More #22\n"),
            std::string::npos)
      << narrow.out;
  EXPECT_NE(narrow.after("rotate").find("? the screen stays upright: a phone does not rotate"),
            std::string::npos)
      << narrow.out;
  // A tablet shows all five tabs and turns.
  ZentrelRun pad = runZentrel(home(), "rotate\n", "", "ZENTREL_SCREEN=pad");
  EXPECT_NE(pad.start().find("Goals"), std::string::npos) << pad.out;
  EXPECT_EQ(pad.after("rotate").find("? "), std::string::npos) << pad.out;
  EXPECT_EQ(runZentrel(home(), "", "", "ZENTREL_SCREEN=huge").status, 2);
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

// Hostile files and links as a person opens them in the shipped binary: the application answers
// every one, refuses the backups with a reason, and never aborts.
TEST_F(ShellSessionTest, HostileFilesAndLinksAreRefusedWithoutACrash) {
  ASSERT_EQ(runZentrel(home(), "quit\n").status, 0);  // creates the home and its database
  const std::string docs = home() + "/Documents";
  std::string deep = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Categories</key>";
  for (int i = 0; i < 200000; ++i) deep += "<array>";
  for (int i = 0; i < 200000; ++i) deep += "</array>";
  std::ofstream(docs + "/nest.znrbkp") << deep << "</dict></plist>";
  std::ofstream(docs + "/hugeto.znr2bkp")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><backup><categories><category><guid>"
         "BBBBBBBB-0000-0000-0000-000000000001</guid><name>Huge</name><color>16711680</color>"
         "<imageGuid>cat_3</imageGuid><logs><log><guid>CCCCCCCC-0000-0000-0000-000000000001</guid>"
         "<comment>x</comment><intervals><interval><guid>DDDDDDDD-0000-0000-0000-000000000001"
         "</guid><from>1700000000</from><to>9223372036854775807</to></interval></intervals></log>"
         "</logs></category></categories></backup>";
  TempDir outside;
  ASSERT_EQ(::mkfifo((outside.path() + "/x.zip").c_str(), 0600), 0);
  std::ifstream link(testpaths::sourceDir() + "/fuzz/corpus/url/nul-in-string.url");
  std::string nulLink;
  std::getline(link, nulLink);

  for (const char* file : {"nest.znrbkp", "hugeto.znr2bkp"}) {
    SCOPED_TRACE(file);
    // The restore runs in the background: the shell is given time before it looks.
    TempDir dir;
    std::ofstream(dir.path() + "/first.txt")
        << "open file://" << docs << "/" << file << "\nbackground\nforeground\nalert Restore\n";
    std::ofstream(dir.path() + "/then.txt") << "show\nquit\n";
    const std::string command = "(cat '" + dir.path() + "/first.txt'; for i in $(seq 20); do sleep 1; echo show; done; cat '" +
                                dir.path() + "/then.txt') | ZENTREL_HOME='" + home() + "' '" +
                                testpaths::binaryDir() + "/app/zentrel' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("Restore failed"), std::string::npos) << out;
  }
  ZentrelRun run = runZentrel(home(),
                           "open " + nulLink + "\nopen file://" + outside.path() +
                               "/x.zip\nbackground\nforeground\ntab 4\nshow\nquit\n");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Huge"), std::string::npos) << run.out;  // nothing was restored
  EXPECT_EQ(run.out.find("[Alert]"), std::string::npos) << run.out;  // no question for either
}

}  // namespace
