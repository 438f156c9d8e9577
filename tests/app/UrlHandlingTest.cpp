// The open-URL handler: the command parser, commands on real activities, widget links, the export
// question, legacy backups carried in a URL and the restore question they lead to.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "Classes/Model/User.h"
#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "tests/app/AppTestSupport.h"

namespace fs = std::filesystem;

namespace {

using Parsed = std::optional<std::map<std::string, std::string>>;
using Map = std::map<std::string, std::string>;

// The parser is static, so these rows need no launched app. Whole maps are compared, so a stray
// extra key fails a row just as a missing one does.
TEST(ParseActionURL, SplitsTheRawTextFirstAndDecodesEachPartOnce) {
  struct Case {
    const char* url;
    Parsed expected;
  };
  // Splitting comes before decoding. In "start/A%2FB%3FC?comment=x%3Dy%26z" the raw text is cut at
  // its one "?", and only then do the escapes turn into "A/B?C" and "x=y&z"; decoding first would
  // end the name at "A/B". Actions and keys are lowered in case while values keep theirs, "+"
  // becomes a space, and a pair splits at its first "=", so "comment=a=b" gives "a=b".
  const Case cases[] = {
      {"zentrel2://today", Map{{"action", "today"}}},
      {"zentrel2://START/WORK", Map{{"action", "start"}, {"name", "WORK"}}},
      {"zentrel2://start/", Map{{"action", "start"}, {"name", ""}}},
      {"zentrel2://start/Work?comment=Deep%20work",
       Map{{"action", "start"}, {"name", "Work"}, {"comment", "Deep work"}}},
      {"zentrel2://start/Deep+work?COMMENT=a+b",
       Map{{"action", "start"}, {"name", "Deep work"}, {"comment", "a b"}}},
      // The path's action and name win over the query's.
      {"zentrel2://start/Work?name=Sleep&action=stop", Map{{"action", "start"}, {"name", "Work"}}},
      // Escaped separators stay inside their part.
      {"zentrel2://start/A%2FB%3FC?comment=x%3Dy%26z",
       Map{{"action", "start"}, {"name", "A/B?C"}, {"comment", "x=y&z"}}},
      {"zentrel2://start/Work/Sub", Map{{"action", "start"}, {"name", "Work/Sub"}}},
      {"zentrel2://stop/Work?comment=a=b",
       Map{{"action", "stop"}, {"name", "Work"}, {"comment", "a=b"}}},
      // A key without a value removes an earlier one.
      {"zentrel2://stop/Work?comment=x&comment", Map{{"action", "stop"}, {"name", "Work"}}},
      // Not commands: an invalid escape, another scheme, the scheme not at the start.
      {"zentrel2://start/Bad%zz", std::nullopt},
      {"zentrel2://start/Work?comment=%E0", std::nullopt},
      {"zentrel://start/Work", std::nullopt},
      {"https://example.com/?u=zentrel2://start/Work", std::nullopt},
  };
  for (const Case& c : cases) {
    // All rows share one assertion, so the URL in the trace is what tells which row failed.
    SCOPED_TRACE(c.url);
    EXPECT_EQ(ZentrelAppDelegate::parseActionURL(c.url), c.expected);
  }
}

// Gives each test a launched app without types and with an empty alert history. Tests pick the
// start behaviour with setUser, open a link, and then check activities, alerts, the log or the
// delegate's receivedURL.
class UrlTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    launch();
    clearTypes();
    // Cleared last, so an alert raised while launching can't be mistaken for one a link caused.
    ui::AlertController::clearHistory();
  }
  // Changes the stored user and hands it back to the service. A call without `minDuration` also
  // sets the minimum duration to none again, whatever an earlier call chose.
  void setUser(int actionOnStart, int minDuration = ActivityMinDurationNone) {
    Ref<User> user = UserService::sharedInstance().user();
    user->actionOnStartNewActivity = actionOnStart;
    user->activityMinDuration = minDuration;
    UserService::sharedInstance().updateUser(user);
  }
  // The alert on screen, answered with `button`.
  void answer(const std::string& button) {
    // The cast gives null both when nothing is presented and when the presented screen is no
    // alert; either way the assertion ends this helper before the pointer is used.
    auto* alert = dynamic_cast<ui::AlertController*>(
        delegate->tabBarController->presentedViewController().get());
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->answer(button));
    // Lets work queued by the button's handler run, so callers can check its result straight away.
    app().runUntilIdle();
  }
};

TEST_F(UrlTest, StartCommandFindsTheTypeInAnyCaseAndKeepsTheCommentsCase) {
  setUser(ActionOnStartNewActivityNone);
  Ref<LogCategory> work = newType("Work");
  EXPECT_TRUE(open("zentrel2://start/work?Comment=Deep%20Work"));
  EXPECT_TRUE(open("zentrel2://START/WORK"));
  auto running = inProgress(work);
  ASSERT_EQ(running.size(), 2u);  // a second one beside the first
  // Joining the two comments makes the check independent of the order of the list: one must be
  // "Deep Work" and the other empty or unset.
  EXPECT_EQ(running[0]->comment.value_or("") + running[1]->comment.value_or(""), "Deep Work");

  // An unknown name still counts as a handled URL; the only trace of it is the log line.
  EXPECT_TRUE(open("zentrel2://start/Nothing"));
  EXPECT_TRUE(logged("Cannot find category with name: Nothing"));
}

TEST_F(UrlTest, StartCommandPausesOrStopsTheRunningOnesAsSet) {
  setUser(ActionOnStartNewActivityPause);
  Ref<LogCategory> a = newType("Alpha");
  Ref<LogCategory> b = newType("Beta");
  start(a);
  EXPECT_TRUE(open("zentrel2://start/Beta"));
  ASSERT_EQ(inProgress(a).size(), 1u);
  EXPECT_EQ(inProgress(a).front()->state, ActivityState::kPaused);

  setUser(ActionOnStartNewActivityStop);
  EXPECT_TRUE(open("zentrel2://start/Alpha"));
  // Only Beta was running when Alpha was started again, so only Beta is stopped. Alpha then has
  // two activities in progress: the paused one and the new one.
  EXPECT_TRUE(inProgress(b).empty());
  EXPECT_EQ(inProgress(a).size(), 2u);  // the paused one stays as it was
}

TEST_F(UrlTest, StopAndPauseCountPausedActivitiesAndRefuseAmbiguity) {
  setUser(ActionOnStartNewActivityNone);
  Ref<LogCategory> work = newType("Work");
  Ref<TimeLog> log = start(work);
  // A paused activity still counts as in progress, so the stop command below has to find it.
  LogService::sharedInstance().pause(log, 0);
  EXPECT_TRUE(open("zentrel2://stop/Work?comment=done"));
  EXPECT_TRUE(inProgress(work).empty());

  EXPECT_TRUE(open("zentrel2://pause/Work"));
  EXPECT_TRUE(logged("Cannot find category in running tasks: Work"));

  // With two running activities of the same type the name no longer picks out one. The command is
  // refused with false, and neither activity may change state.
  start(work);
  start(work);
  EXPECT_FALSE(open("zentrel2://pause/Work"));
  for (const auto& l : inProgress(work)) EXPECT_EQ(l->state, ActivityState::kRunning);
}

TEST_F(UrlTest, CorvellaAsksOnlyOutsideWellFormedCommands) {
  setUser(ActionOnStartNewActivityNone);
  Ref<LogCategory> type = newType("corvella");
  // Here the word is only the name in a well-formed command, so it starts the type of that name
  // and no export question appears.
  EXPECT_TRUE(open("zentrel2://start/corvella"));
  EXPECT_EQ(inProgress(type).size(), 1u);
  EXPECT_EQ(delegate->tabBarController->presentedViewController(), nullptr);

  EXPECT_TRUE(open("corvella://hello"));
  ASSERT_FALSE(ui::AlertController::history().empty());
  EXPECT_EQ(ui::AlertController::history().back().message, "Export data to corvella?");
  // Registered before the question is answered, so that the app to export to counts as installed
  // when Export is handled.
  app().registerInstalledScheme("corvella");
  answer("Export");
  ASSERT_EQ(app().openedURLs().size(), 1u);
  const std::string& exported = app().openedURLs().front();
  // The eight Base64 characters after "db=" are exactly the six bytes "SQLite". Two full groups of
  // three bytes are used, so the bytes that follow can't alter this prefix.
  EXPECT_EQ(exported.rfind("corvella://db=U1FMaXRl", 0), 0u);  // "SQLite format 3"
  // The Base64 text is broken into lines, and the line breaks must be percent-escaped to be
  // carried in a URL.
  EXPECT_NE(exported.find("%0D%0A"), std::string::npos);
}

TEST_F(UrlTest, WidgetLinksReachTheHelperWithTheActivityUpperCased) {
  EXPECT_TRUE(open("zentrel:///widget?type=running&action=stop&activity=ab-cd"));
  EXPECT_TRUE(open("zentrel:///widget?type=live_activity&action=pause&activity=ef"));
  EXPECT_TRUE(open("zentrel:///widget?type=other&action=stop&activity=ab"));
  // The letter case of a link carries no meaning.
  EXPECT_TRUE(open("zentrel:///widget?type=running&action=STOP&activity=ab-cd"));
  EXPECT_TRUE(open("ZENTREL:///WIDGET?TYPE=LIVE_ACTIVITY&ACTION=Pause&ACTIVITY=EF"));
  // Five links give four clicks: the one with type "other" is accepted but reaches no helper.
  EXPECT_EQ(clicks, (std::vector<std::string>{"stop AB-CD", "pause EF", "stop AB-CD", "pause EF"}));
}

// A legacy backup with one type "Imported".
const std::string kLegacyPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>Categories</key><array><dict><key>name</key><string>Imported</string>"
    "<key>catId</key><integer>1</integer><key>picId</key><integer>2</integer>"
    "<key>red</key><integer>1</integer><key>green</key><integer>2</integer>"
    "<key>blue</key><integer>3</integer></dict></array><key>Logs</key><array/></dict></plist>\n";

// Base64 of the bytes with "+" and "/" escaped, as a "data=" value.
std::string encodeForLink(const std::string& plist) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Three bytes make 24 bits, read as four 6-bit indexes from the top: "<?x" is 3C 3F 78, giving
  // 15, 3, 61, 56 and so "PD94". Writing the bound as `i + 2 < size` keeps it right for inputs
  // shorter than three bytes, where `size - 2` would wrap around.
  for (; i + 2 < plist.size(); i += 3) {
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise spread its
    // sign over the higher bits.
    uint32_t n = (uint8_t(plist[i]) << 16) | (uint8_t(plist[i + 1]) << 8) | uint8_t(plist[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(n >> s) & 63];
  }
  // One byte left gives two characters and "==" ("a" becomes "YQ=="), two give three characters
  // and "=". An exact multiple of three adds nothing.
  if (size_t rest = plist.size() - i; rest) {
    uint32_t n = uint8_t(plist[i]) << 16 | (rest == 2 ? uint8_t(plist[i + 1]) << 8 : 0);
    out += k[(n >> 18) & 63];
    out += k[(n >> 12) & 63];
    out += rest == 2 ? k[(n >> 6) & 63] : '=';
    out += '=';
  }
  std::string escaped;
  // An unescaped "+" would be decoded as a space and spoil the data. The "=" padding can stay,
  // since a pair is split at its first "=" only.
  for (char c : out)
    escaped += c == '+' ? std::string("%2B") : c == '/' ? "%2F" : std::string(1, c);
  return escaped;
}

// A legacy backup as a URL payload: one type "Imported".
std::string legacyPayload() { return encodeForLink(kLegacyPlist); }

TEST_F(UrlTest, LegacyPayloadIsQuestionedAtTheNextActivationAndCleanedAfterCancel) {
  EXPECT_TRUE(open("https://example.com/?data=" + legacyPayload()));  // not our scheme
  EXPECT_FALSE(delegate->receivedURL);
  EXPECT_TRUE(open("zentrel2://import?data=not*base64"));
  EXPECT_FALSE(delegate->receivedURL);

  EXPECT_TRUE(open("zentrel2://import?data=" + legacyPayload()));
  ASSERT_TRUE(delegate->receivedURL);
  // Copied now, because receivedURL is emptied once the question has been asked and the path is
  // needed to check the deletion.
  std::string file = *delegate->receivedURL;
  EXPECT_EQ(fs::path(file).parent_path(), fs::path(Home::tmp()));
  EXPECT_TRUE(std::regex_match(fs::path(file).filename().string(), std::regex("[0-9]+\\.znrbkp")));

  app().enterBackground();
  app().enterForeground();
  EXPECT_FALSE(delegate->receivedURL);  // asked once
  ASSERT_FALSE(ui::AlertController::history().empty());
  EXPECT_EQ(ui::AlertController::history().back().actions,
            (std::vector<std::string>{"Cancel", "Restore"}));
  answer("Cancel");
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(UrlTest, RestoreRunsAfterThePasscodeAndReportsOnTheMainQueue) {
  // Keeps the passcode switch set below in memory instead of the system's keychain.
  Keychain::useMemoryStore(true);
  AppPasscodeLock::setStringForKey("YES", AppPasscodeLock::kPasscodeOnKey);
  std::function<void()> unlock;
  // A blank controller stands in for the entry screen, and its callback is kept so the test
  // decides when the right passcode has been entered.
  delegate->passcodeLock.makeEntryScreen = [&](std::function<void()> onCorrect) {
    unlock = onCorrect;
    return std::make_shared<ui::ViewController>();
  };
  int restored = 0;
  NotificationCenter::defaultCenter().addObserver(kBackupRestoredNotification, this,
                                                  [&](const Notification&) { ++restored; });

  EXPECT_TRUE(open("zentrel2://import?data=" + legacyPayload()));
  app().enterBackground();
  app().enterForeground();
  app().runUntilIdle();  // the entry screen comes in a later turn of the main queue
  ASSERT_TRUE(unlock);
  EXPECT_TRUE(delegate->receivedURL);  // held behind the lock
  delegate->tabBarController->dismissViewControllerAnimated(false);
  unlock();
  answer("Restore");
  EXPECT_TRUE(app().idleTimerDisabled);
  // Waits at most 500 times 10 ms, about five seconds. The main queue has to be turned in each
  // round, as the restore reports its end there; the check after the loop tells a finished restore
  // from a timeout.
  for (int i = 0; i < 500 && ui::ProgressOverlay::isVisible(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app().runUntilIdle();
  }
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
  EXPECT_FALSE(app().idleTimerDisabled);
  EXPECT_GE(restored, 1);
  EXPECT_EQ(ui::AlertController::history().back().title, "Restore complete");
  EXPECT_TRUE(CategoryService::sharedInstance().findByName("Imported"));
  NotificationCenter::defaultCenter().removeObserver(this);
}

// Received files: only regular files are read (a pipe would block the app for good), a backup
// from outside Documents is copied into Documents first and restores, and the copy goes after.
TEST_F(UrlTest, FileUrlsReadRegularFilesOnlyAndCopyBackupsIntoDocuments) {
  TempDir outside;
  for (const char* name : {"pipe.zip", "pipe.znrbkp"}) {
    const std::string fifo = outside.path() + "/" + name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a handler
    // that tried to read it would hang the test.
    EXPECT_TRUE(open("file://" + fifo));  // returns at once
    EXPECT_FALSE(delegate->receivedURL) << name;
  }

  const std::string received = outside.path() + "/old backup.znrbkp";
  std::ofstream(received, std::ios::binary) << kLegacyPlist;
  EXPECT_TRUE(open("file://" + received));
  ASSERT_TRUE(delegate->receivedURL);
  const std::string copy = *delegate->receivedURL;
  EXPECT_EQ(fs::path(copy).parent_path(), fs::path(Home::documents()) / "Inbox");
  EXPECT_TRUE(fs::exists(received));  // the person's own file is left alone
  app().enterBackground();
  app().enterForeground();
  answer("Restore");
  for (int i = 0; i < 500 && ui::ProgressOverlay::isVisible(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app().runUntilIdle();
  }
  EXPECT_EQ(ui::AlertController::history().back().title, "Restore complete");
  EXPECT_TRUE(CategoryService::sharedInstance().findByName("Imported"));
  EXPECT_FALSE(fs::exists(copy));
}

// Text from a link never forges a log line, and a property list a link carries is checked before
// it is parsed: a NUL inside a string (which aborted the parser) is no backup.
TEST_F(UrlTest, LinkTextIsEscapedInTheLogAndHostileDataIsNoBackup) {
  // "%0A" decodes to a line feed. The log has to show it as a backslash and an "n", keeping the
  // whole text on one line.
  EXPECT_TRUE(open("zentrel2://today%0A2026/01/01 00:00:00:000 [ERROR][Fake x][1] injected"));
  bool seen = false;
  for (const auto& line : capture->lines()) {
    if (line.find("injected") == std::string::npos) continue;
    seen = true;
    EXPECT_NE(line.find("Opening URL: zentrel2://today\\n2026/01/01"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  // Without this the loop would pass even if the link had never been logged.
  EXPECT_TRUE(seen);

  // The NUL is added as a one-character std::string, because a literal converted from a C string
  // would end at it.
  const std::string nul =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Categories</key><array><dict>"
      "<key>name</key><string>a" + std::string(1, '\0') + "b</string></dict></array></dict></plist>";
  // The tags are balanced, so it is the depth of 200000 arrays that is tried here; a parser
  // recursing once per level could run out of stack.
  std::string deep = "<plist version=\"1.0\"><dict><key>Categories</key>";
  for (int i = 0; i < 200000; ++i) deep += "<array>";
  for (int i = 0; i < 200000; ++i) deep += "</array>";
  deep += "</dict></plist>";
  for (const std::string& payload : {nul, deep}) {
    EXPECT_TRUE(open("zentrel2://restore?data=" + encodeForLink(payload)));
    EXPECT_FALSE(delegate->receivedURL);
  }
}

}  // namespace
