#include <filesystem>

#include "bridge/Kickvane.h"
#include "bridge/KickvaneHandling.h"
#include "bridge/ResumeIntent.h"
#include "extensions/intents/lib/IntentHandler.h"
#include "extensions/intents/lib/IntentHost.h"
#include "extensions/intents/lib/KickvaneCommand.h"
#include "extensions/intents/lib/PauseIntentHandler.h"
#include "platform/sqlite/Database.h"
#include "tests/extensions/ExtensionTestSupport.h"

namespace {

class IntentsExtensionTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    read = newType("Read");
  }
  using ExtensionTest::runBinary;
  Run runBinary(const std::string& name, const std::string& args, const std::string& input,
                const std::vector<std::pair<std::string, std::string>>& environment) {
    return ::runBinary(home(), "extensions/" + name, args, input, environment);
  }
  // kickvane as a function call: exit status and output.
  std::pair<int, std::string> kickvane(std::vector<std::string> args) {
    std::string out, err;
    const int status = KickvaneCommand::run(args, &out, &err);
    return {status, out};
  }
  Ref<LogCategory> read;
};

TEST_F(IntentsExtensionTest, PauseFromTheIntentReachesTheApplicationThroughTheSharedDatabase) {
  auto log = appStart(read);
  clearFlag();
  auto [status, out] = kickvane({"pause"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "Read paused.\n");
  EXPECT_EQ(stateOf(log), 2);
  EXPECT_EQ(number("SELECT sync_status FROM logs WHERE guid = ?", {log->guid}), 1);
  EXPECT_TRUE(flagRaised());
  // Nothing runs any more.
  EXPECT_EQ(kickvane({"pause"}), (std::pair<int, std::string>{1, "Nothing is running.\n"}));
}

TEST_F(IntentsExtensionTest, TheRealBinaryPausesTheApplicationsActivity) {
  auto log = appStart(read);
  clearFlag();
  Run run = runBinary("kickvane", "pause");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Read paused.\n");
  EXPECT_EQ(stateOf(log), 2);
  EXPECT_TRUE(flagRaised());
  Run missing = runBinary("kickvane", "start 'No such type'");
  EXPECT_EQ(missing.out, "There is no activity type named No such type.\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(runBinary("kickvane", "bogus").status, 2);
}

TEST_F(IntentsExtensionTest, StartAppliesTheActionOnNewActivity) {
  struct Case {
    const char* name;
    Value action;  // null: absent
    Value pauseEnabled;
    int64_t oldState;
  };
  const Case cases[] = {
      {"absent pauses", Value(), Value(), 2},
      {"2 pauses", 2, true, 2},
      {"1 stops", 1, Value(), 0},
      {"0 leaves it running", 0, Value(), 1},
      {"2 with pauses disabled stops", 2, false, 0},
      {"absent with pauses disabled stops", Value(), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM logs");
    exec("DELETE FROM time_intervals");
    setGroup("actionOnNewActivity", c.action);
    setGroup("pauseEnabled", c.pauseEnabled);
    auto old = appStartedAgo(read, 120);
    // Spoken in another case: the type still matches, the answer names it as stored.
    auto [status, out] = kickvane({"start", "READ"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "Read started.\n");
    EXPECT_EQ(stateOf(old), c.oldState);
    EXPECT_EQ(count("state = 1 AND guid <> '" + *old->guid + "'"), 1);
  }
}

TEST_F(IntentsExtensionTest, NamesMatchIgnoringCaseInEveryScript) {
  newType("Чтение");
  newType("Äpfel");
  for (auto [spoken, stored] : {std::pair{"чтение", "Чтение"}, {"ЧТЕНИЕ", "Чтение"},
                                {"äPFEL", "Äpfel"}}) {
    SCOPED_TRACE(spoken);
    Run run = runBinary("kickvane", std::string("start '") + spoken + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, std::string(stored) + " started.\n");
  }
  auto [status, out] = kickvane({"pause"});
  ASSERT_EQ(status, 0) << out;
  Run resumed = runBinary("kickvane", "resume 'чтение'");
  EXPECT_EQ(resumed.out, "Чтение resumed.\n");
  EXPECT_EQ(resumed.status, 0);
}

TEST_F(IntentsExtensionTest, BusyDataIsSaidToBeBusyNotMissing) {
  // Another process holds the write lock longer than the extension waits.
  auto holder = Database::open(WidgetManager::defaultDatabasePath());
  ASSERT_TRUE(holder);
  holder->executeUpdate("BEGIN IMMEDIATE");
  Run run = runBinary("kickvane", "start Read");
  holder->executeUpdate("ROLLBACK");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Zentrel's data is busy right now; nothing changed. Try again in a moment.\n");
  EXPECT_EQ(count("state = 1"), 0);
}

TEST_F(IntentsExtensionTest, StartOfAGroupUsesTheGroupsGuid) {
  auto work = newGroup("Work");
  auto [status, out] = kickvane({"start", "work"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE state = 1 AND category_guid = ?", {work->guid}),
            1);
}

TEST_F(IntentsExtensionTest, StopNamesTheEarliestStartedType) {
  auto write = newType("Write");
  auto a = appStartedAgo(read, 600);
  setGroup("actionOnNewActivity", 0);
  auto b = appStartedAgo(write, 60);
  auto [status, out] = kickvane({"stop"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "Read stopped.\n");
  EXPECT_EQ(stateOf(a), 0);
  EXPECT_EQ(stateOf(b), 0);
  EXPECT_EQ(kickvane({"stop"}).second, "Nothing is running.\n");
}

TEST_F(IntentsExtensionTest, PauseIsRefusedWithoutAWriteWhilePausesAreDisabled) {
  auto log = appStart(read);
  setGroup("pauseEnabled", false);
  clearFlag();
  EXPECT_EQ(kickvane({"pause"}).second, "Pauses are turned off. Turn them on in Zentrel.\n");
  // Handled directly, as a system skipping the confirm step would.
  PauseIntentHandler handler;
  int64_t code = 0;
  handler.handlePause(std::make_shared<siri::PauseIntent>(),
                      [&](const auto& response) { code = response->code(); });
  EXPECT_EQ(code, IntentResponse::kCodeFailureRequiringAppLaunch);
  EXPECT_EQ(stateOf(log), 1);
  EXPECT_FALSE(flagRaised());
}

TEST_F(IntentsExtensionTest, ResumeFollowsTheFirstOpenActivityOfTheType) {
  auto write = newType("Write");
  auto paused = appStartedAgo(read, 300);
  ASSERT_TRUE(logs().pause(paused, 0));
  // No such type, a type without an open activity, or no type at all.
  EXPECT_EQ(kickvane({"resume", "Sleep"}).second, "There is no activity type named Sleep.\n");
  EXPECT_EQ(kickvane({"resume", "WRITE"}).second, "There is no paused Write activity.\n");
  EXPECT_EQ(IntentHost::run(std::make_shared<siri::ResumeIntent>()).confirmCode, 101);

  auto running = appStart(write);
  EXPECT_EQ(kickvane({"resume", "write"}).second, "Write is already running.\n");
  // Resuming Read pauses Write first (absent action: pause).
  auto [status, out] = kickvane({"resume", "read"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "Read resumed.\n");
  EXPECT_EQ(stateOf(paused), 1);
  EXPECT_EQ(stateOf(running), 2);
}

TEST_F(IntentsExtensionTest, AnswersAreInTheSystemsLanguageAndNameTheTypeAsStored) {
  struct Case {
    const char* locale;
    const char* started;
    const char* stopped;
    const char* nothing;
    const char* unknown;  // only this one repeats the name as it was asked
  };
  const Case cases[] = {
      {"en_US", "Read started.", "Read stopped.", "Nothing is running.",
       "There is no activity type named reAD x."},
      {"ru_RU", "Начато: Read.", "Остановлено: Read.", "Нет идущих занятий.",
       "Нет типа занятий с названием «reAD x»."},
      {"ja_JP", "Readを開始しました。", "Readを停止しました。", "実行中のアクティビティはありません。",
       "「reAD x」という名前のアクティビティタイプはありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const std::vector<std::pair<std::string, std::string>> env{{"ZENTREL_LOCALE", c.locale}};
    EXPECT_EQ(runBinary("kickvane", "start reAD", "", env).out, c.started + std::string("\n"));
    EXPECT_EQ(runBinary("kickvane", "stop", "", env).out, c.stopped + std::string("\n"));
    EXPECT_EQ(runBinary("kickvane", "stop", "", env).out, c.nothing + std::string("\n"));
    EXPECT_EQ(runBinary("kickvane", "start 'reAD x'", "", env).out, c.unknown + std::string("\n"));
  }
  // No sentence is made around an empty name.
  EXPECT_EQ(runBinary("kickvane", "start ''").status, 2);
  EXPECT_EQ(runBinary("kickvane", "resume ' '").status, 2);
}

// A stop or pause right after a start, under the minimum duration, removes the activity: the
// answer keeps code 4 (exit 0) but says nothing was kept, in each language, instead of claiming a
// paused activity that a resume would then not find. The widget's buttons answer the same.
TEST_F(IntentsExtensionTest, AStopOrPauseUnderTheMinimumSaysTheActivityWasNotKept) {
  setGroup("activityMinDuration", Value(int64_t{2}));  // one minute
  setGroup("pauseEnabled", Value(true));
  group()->synchronize();
  struct Case {
    bool widgetButton;  // the widget's button (tickwell), which names no type; else kickvane
    const char* locale;
    const char* verb;
    const char* answer;
  };
  const Case cases[] = {
      {false, "en_US", "pause", "Read ran for less than the minimum duration and was not kept."},
      {false, "en_US", "stop", "Read ran for less than the minimum duration and was not kept."},
      {false, "ru_RU", "pause", "Не сохранено: Read — меньше минимальной длительности."},
      {false, "ja_JP", "stop", "Readは最短時間に満たないため、記録されませんでした。"},
      {false, "zh_TW", "pause", "Read未達最短時長，未儲存。"},
      {true, "en_US", "pause", "It ran for less than the minimum duration and was not kept."},
      {true, "en_US", "stop", "It ran for less than the minimum duration and was not kept."},
      {true, "ja_JP", "pause", "最短時間に満たないため、記録されませんでした。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.widgetButton ? "tickwell " : "kickvane ") + c.locale + " " + c.verb);
    const std::vector<std::pair<std::string, std::string>> env{{"ZENTREL_LOCALE", c.locale}};
    ASSERT_EQ(runBinary("kickvane", "start Read", "", env).status, 0);
    Run closed;
    if (c.widgetButton) {
      const auto running = manager().findActivities();
      ASSERT_EQ(running.size(), 1u);
      closed = runBinary("tickwell", std::string("intent ") + c.verb + " " + *running[0]->guid, "",
                         env);
    } else {
      closed = runBinary("kickvane", c.verb, "", env);
    }
    EXPECT_EQ(closed.out, c.answer + std::string("\n"));
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(count("1"), 0);  // nothing of it is left, paused or not
  }
  // A stretch that is kept is still answered as before.
  ASSERT_EQ(runBinary("kickvane", "start Read").status, 0);
  exec("UPDATE logs SET start_date = start_date - 90 WHERE state = 1");
  EXPECT_EQ(runBinary("kickvane", "pause").out, "Read paused.\n");
}

// A running activity whose start was moved past now (the application lets a person set it after
// "date from future", and a clock set back does the same) has run for nothing. A stop or pause
// before that start removes it even with no minimum set, and so does a start whose rule closes
// it; every answer says it was not kept, as for one too short, and until the start the widget
// counts nothing of it: its timer reads 0:00 and its total the earlier stretches alone.
TEST_F(IntentsExtensionTest, AnActivityClosedBeforeItsStartIsSaidNotToBeKept) {
  setGroup("pauseEnabled", Value(true));  // no minimum duration
  group()->synchronize();
  auto work = newType("Work");
  const std::string later = "UPDATE logs SET start_date = start_date + 3600 WHERE state = 1";
  const std::string notKept = "Read ran for less than the minimum duration and was not kept.";
  for (const char* verb : {"stop", "pause"}) {
    SCOPED_TRACE(verb);
    ASSERT_EQ(runBinary("kickvane", "start Read").status, 0);
    exec(later);
    const Run closed = runBinary("kickvane", verb);
    EXPECT_EQ(closed.out, notKept + "\n");
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(count("1"), 0);
  }
  // The widget's button.
  ASSERT_EQ(runBinary("kickvane", "start Read").status, 0);
  exec(later);
  const auto running = manager().findActivities();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(runBinary("tickwell", "intent stop " + *running[0]->guid).out,
            "It ran for less than the minimum duration and was not kept.\n");
  EXPECT_EQ(count("1"), 0);
  // A start that stops or pauses the running ones.
  for (const Value& action : {Value(int64_t{1}), Value(int64_t{2})}) {
    SCOPED_TRACE(action.asInteger());
    setGroup("actionOnNewActivity", action);
    group()->synchronize();
    ASSERT_EQ(runBinary("kickvane", "start Read").status, 0);
    exec(later);
    EXPECT_EQ(runBinary("kickvane", "start Work").out, "Work started. " + notKept + "\n");
    EXPECT_EQ(count("1"), 1);
    EXPECT_EQ(count("category_guid = '" + *work->guid + "'"), 1);
    exec("DELETE FROM logs");
  }

  // Two closed minutes, then a start an hour ahead: the medium widget's timers.
  ASSERT_EQ(runBinary("kickvane", "start Read").status, 0);
  exec("UPDATE logs SET start_date = start_date - 120 WHERE state = 1");
  ASSERT_EQ(runBinary("kickvane", "pause").status, 0);
  ASSERT_EQ(runBinary("kickvane", "resume Read").status, 0);
  exec(later);
  const std::string timeline = runBinary("tickwell", "timeline medium").out;
  EXPECT_NE(timeline.find("[icon] Read\n0:00  [pause]  [stop]\n2:00\n"), std::string::npos)
      << timeline;
}

TEST_F(IntentsExtensionTest, AStopNamesATypeArchivedMeanwhileAndNoTypeThatIsGone) {
  auto sport = newType("Sport");
  ASSERT_EQ(kickvane({"start", "sport"}).second, "Sport started.\n");
  exec("UPDATE categories SET is_archived = 1 WHERE guid = ?", {sport->guid});
  EXPECT_EQ(kickvane({"stop"}).second, "Sport stopped.\n");

  ASSERT_EQ(kickvane({"start", "read"}).second, "Read started.\n");
  exec("UPDATE categories SET is_deleted = 1 WHERE guid = ?", {read->guid});
  EXPECT_EQ(kickvane({"pause"}), (std::pair<int, std::string>{0, "Paused.\n"}));
}

// A stop made by another process after the pause read what runs, before it writes: nothing runs
// any more, and that is the answer; no failure is claimed.
TEST_F(IntentsExtensionTest, APauseThatLosesARaceWithAStopAnswersNothingRunning) {
  auto write = newType("Write");
  setGroup("actionOnNewActivity", 0);
  struct Case {
    const char* name;
    bool stopBoth;
    int64_t code;
    std::optional<std::string> spoken;
  };
  const Case cases[] = {
      {"every running one stopped meanwhile", true, 100, "Nothing is running."},
      {"one of two stopped meanwhile", false, IntentResponse::kCodeSuccess, "Read paused."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM logs");
    exec("DELETE FROM time_intervals");
    auto a = appStartedAgo(read, 600);
    auto b = appStartedAgo(write, 60);
    PauseIntentHandler handler;
    int64_t confirmed = 0;
    handler.confirmPause(nullptr, [&](const auto& r) { confirmed = r->code(); });
    ASSERT_EQ(confirmed, IntentResponse::kCodeReady);
    bool stopped = false;
    handler.widgetManager().dao().beforeWrite = [&] {
      if (stopped) return;
      stopped = true;
      WidgetManager other = manager();
      for (const auto& open : other.findRunningActivities())
        if (c.stopBoth || open->guid == b->guid) {
          ASSERT_TRUE(other.stopActivity(open));
        }
    };
    IntentOutcome outcome;
    outcome.confirmCode = confirmed;
    handler.handlePause(nullptr, [&](const auto& r) {
      outcome.handleCode = r->code();
      outcome.type = r->type();
    });
    outcome.storedType = handler.storedTypeName();
    outcome.failure = handler.failure();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(outcome.handleCode, c.code);
    EXPECT_EQ(KickvaneCommand::spoken("pause", outcome), c.spoken);
    EXPECT_EQ(stateOf(b), 0);
    EXPECT_EQ(stateOf(a), c.stopBoth ? 0 : 2);
  }
}

TEST_F(IntentsExtensionTest, EachIntentGetsANewHandlerOfItsKind) {
  auto principal = std::make_shared<IntentHandler>();
  auto first = principal->handlerForIntent(std::make_shared<siri::Kickvane>());
  auto second = principal->handlerForIntent(std::make_shared<siri::Kickvane>());
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::dynamic_pointer_cast<siri::KickvaneHandling>(first));
  struct Unknown : Intent {
    std::string intentName() const override { return "Unknown"; }
  };
  EXPECT_EQ(principal->handlerForIntent(std::make_shared<Unknown>()), principal);
}

// Before the application has ever run there is no database: a start or a resume says so, in
// every language of the extensions, instead of calling the type unknown; the codes stay those of
// "not found" and nothing is made. A stop still finds nothing running.
TEST_F(IntentsExtensionTest, WithoutADatabaseStartAndResumeSayToOpenTheApplicationFirst) {
  const std::string path = WidgetManager::defaultDatabasePath();
  std::filesystem::remove(path);
  const std::pair<const char*, const char*> cases[] = {
      {"en_US", "There is no data yet. Open Zentrel first."},
      {"ar_SA", "لا توجد بيانات بعد. افتح Zentrel أولًا."},
      {"es_ES", "Todavía no hay datos. Abre primero Zentrel."},
      {"it_IT", "Non ci sono ancora dati. Apri prima Zentrel."},
      {"ja_JP", "まだデータがありません。先にZentrelを開いてください。"},
      {"ru_RU", "Данных пока нет. Сначала откройте Zentrel."},
      {"zh_CN", "还没有数据。请先打开 Zentrel。"},
      {"zh_TW", "還沒有資料。請先開啟 Zentrel。"},
  };
  for (const auto& [locale, said] : cases) {
    SCOPED_TRACE(locale);
    const std::vector<std::pair<std::string, std::string>> env{{"ZENTREL_LOCALE", locale}};
    for (const char* args : {"start Work", "resume Work"}) {
      Run run = runBinary("kickvane", args, "", env);
      EXPECT_EQ(run.out, said + std::string("\n")) << args;
      EXPECT_EQ(run.status, 1) << args;
    }
  }
  EXPECT_EQ(kickvane({"stop"}).second, "Nothing is running.\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
