#include <cstdio>
#include <filesystem>

#include "extensions/widget/lib/LiveActivityWidget.h"
#include "extensions/widget/lib/RunningWidget.h"
#include "extensions/widget/lib/StopActivityIntent.h"
#include "extensions/widget/lib/WidgetsCollection.h"
#include "platform/services/Device.h"
#include "platform/foundation/Home.h"
#include "platform/sqlite/Database.h"
#include "tests/extensions/ExtensionTestSupport.h"
#include "tests/support/BinaryRun.h"

namespace {

class HomeScreenWidgetTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    read = newType("Read");
  }
  static WidgetContent entry() {
    WidgetContent content;
    Provider provider;
    provider.getTimeline([&](const WidgetTimeline& t) {
      EXPECT_EQ(t.entries.size(), 1u);
      if (!t.entries.empty()) content = t.entries.front();
    });
    return content;
  }
  static MediumRunningActivityView medium(const WidgetContent& e,
                                          ColorScheme scheme = ColorScheme::Light) {
    return std::get<MediumRunningActivityView>(
        RunningWidget().entryView(e, {WidgetFamily::SystemMedium, scheme}).body());
  }
  static std::vector<std::string> operations(const std::vector<WidgetButton>& buttons) {
    std::vector<std::string> out;
    for (const auto& b : buttons) out.push_back(b.operation);
    return out;
  }
  Ref<LogCategory> read;
};

TEST_F(HomeScreenWidgetTest, TimelineShowsTheEarliestRunningActivityWithAListedType) {
  EXPECT_EQ(entry().name, "");  // nothing runs
  auto write = newType("Write");
  auto early = appStartedAgo(write, 7200);
  auto late = appStartedAgo(read, 3600);
  // Ten minutes before a pause and resume of the later one do not matter; the earlier one counts.
  WidgetContent e = entry();
  EXPECT_EQ(e.guid, *early->guid);
  EXPECT_EQ(e.name, "Write");
  EXPECT_EQ(e.start, Date(kPinnedNow - 7200));
  EXPECT_EQ(e.duration, 0u);
  EXPECT_TRUE(e.icon);

  // The earliest one's type is archived: the next running one is shown instead.
  write->archived = true;
  ASSERT_TRUE(types().saveOrUpdate(write, nullptr));
  EXPECT_EQ(entry().guid, *late->guid);
  write->archived = false;
  ASSERT_TRUE(types().saveOrUpdate(write, nullptr));

  // Paused after 600 s and resumed an hour later: start is the resume, duration the 600 s.
  logs().stop(early, 0);
  logs().pause(late, 0);  // ran 3600 s
  Clock::advance(60);
  logs().resume(late);
  e = entry();
  EXPECT_EQ(e.guid, *late->guid);
  EXPECT_EQ(e.start, Date(kPinnedNow + 60));
  EXPECT_EQ(e.duration, 3600u);
  // The views: the running stretch and the whole time.
  auto view = medium(e);
  ASSERT_EQ(view.timers().size(), 2u);
  Clock::advance(600);
  EXPECT_EQ(view.timers()[0].text(Clock::now()), "10:00");
  EXPECT_EQ(view.timers()[1].text(Clock::now()), "1:10:00");
}

TEST_F(HomeScreenWidgetTest, NoActivityAndSampleEntries) {
  WidgetContent none = entry();
  EXPECT_EQ(none.guid, "");
  EXPECT_EQ(RunningWidget().entryView(none, {}).render(Clock::now()), "No running activity\n");
  EXPECT_TRUE(medium(none).buttons().empty());
  const WidgetContent sample = Provider().placeholder();
  EXPECT_EQ(sample.guid, "a");
  EXPECT_EQ(sample.name, "Sleep");
  EXPECT_TRUE(sample.icon);
  // A timeline made before the database exists sees it once it does.
  std::filesystem::rename(WidgetManager::defaultDatabasePath(), home() + "/aside.sqlite");
  Provider provider;
  std::filesystem::rename(home() + "/aside.sqlite", WidgetManager::defaultDatabasePath());
  auto log = appStart(read);
  provider.getTimeline([&](const WidgetTimeline& t) { EXPECT_EQ(t.entries[0].guid, *log->guid); });
}

TEST_F(HomeScreenWidgetTest, MediumButtonsHonourPausesAndTheSystemVersion) {
  auto log = appStart(read);
  const WidgetContent e = entry();
  EXPECT_EQ(operations(medium(e).buttons()), (std::vector<std::string>{"pause", "stop"}));
  setGroup("pauseEnabled", false);
  EXPECT_EQ(operations(medium(e).buttons()), (std::vector<std::string>{"stop"}));
  setGroup("pauseEnabled", true);
  EXPECT_EQ(medium(e, ColorScheme::Dark).buttons()[0].backgroundWhite, 0.2);
  EXPECT_EQ(medium(e).buttons()[0].backgroundWhite, 0.95);

  Device::setSystemVersion("16.4");
  auto links = medium(e).buttons();
  EXPECT_EQ(links[1].intent, WidgetButton::Intent::None);
  EXPECT_EQ(links[1].tap(), "zentrel:///widget?type=running&action=stop&activity=" + *log->guid);
  EXPECT_EQ(stateOf(log), 1);  // a link only opens the application

  Device::setSystemVersion("17.2");
  clearFlag();
  EXPECT_EQ(medium(e).buttons()[1].tap(), "");
  EXPECT_EQ(stateOf(log), 0);
  EXPECT_TRUE(flagRaised());
  // The small family has no buttons and no total timer without earlier stretches.
  auto small = std::get<SmallRunningActivityView>(RunningWidget().entryView(e, {}).body());
  EXPECT_EQ(small.timers().size(), 1u);
  EXPECT_EQ(small.clipCornerRadius(), 6);
}

TEST_F(HomeScreenWidgetTest, StopIntentFindsTheActivityInAnyCase) {
  struct Case {
    const char* name;
    std::string operation;
    bool lowerCaseId;
    int64_t state;
  };
  const Case cases[] = {
      {"stop", "stop", false, 0},
      {"pause, lower-case id", "pause", true, 2},
      {"capitalised operation changes nothing", "Stop", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto log = appStart(read);
    std::string id = *log->guid;
    if (c.lowerCaseId)
      for (auto& ch : id) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    StopActivityIntent(id, c.operation).perform();
    EXPECT_EQ(stateOf(log), c.state);
  }
  // Unknown or already stopped: nothing changes, no failure.
  clearFlag();
  StopActivityIntent("NO-SUCH-GUID", "stop").perform();
  EXPECT_FALSE(flagRaised());
  // Through the real binary.
  auto log = appStart(read);
  auto run = runBinary("tickwell", "intent pause " + *log->guid);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Paused.\n");
  EXPECT_EQ(stateOf(log), 2);
  run = runBinary("tickwell", "intent stop NO-SUCH-GUID");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "No open activity has that id; nothing changed.\n");
  // The activity left running by the capitalised operation is the one the widget shows.
  const std::string timeline = runBinary("tickwell", "timeline medium").out;
  EXPECT_NE(timeline.find("[icon] Read\n"), std::string::npos) << timeline;
  EXPECT_NE(timeline.find("[pause]  [stop]"), std::string::npos) << timeline;
}

TEST_F(HomeScreenWidgetTest, AStopThatIsNotStoredSaysSoAndIsLogged) {
  auto log = appStart(read);
  // Another process holds the write lock longer than the widget waits.
  auto holder = Database::open(WidgetManager::defaultDatabasePath());
  ASSERT_TRUE(holder);
  holder->executeUpdate("BEGIN IMMEDIATE");
  auto run = runBinary("tickwell", "intent stop " + *log->guid);
  holder->executeUpdate("ROLLBACK");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Zentrel's data is busy right now; the activity is unchanged. Try again in a moment.\n");
  EXPECT_EQ(stateOf(log), 1);
  bool logged = false;
  for (const auto& line : logLines(Home::appGroup() + "/applog-tickwell"))
    logged = logged || line.find("not stored") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(HomeScreenWidgetTest, TheWidgetDrawsTheLiveActivityTheApplicationStarted) {
  EXPECT_EQ(runBinary("tickwell", "live").out, "No Live Activity is running.\n");
  BinaryRun app = ::runBinary(home(), "app/zentrel", "", "tap Read\nalert Start\nquit\n");
  ASSERT_EQ(app.status, 0) << app.err;
  const std::string drawn = runBinary("tickwell", "live dark").out;
  EXPECT_NE(drawn.find("[icon] Read  From : "), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("[pause]  [stop]"), std::string::npos) << drawn;
}

TEST_F(HomeScreenWidgetTest, TheLockScreensButtonsRunTheIntentInTheApplication) {
  // Locked, the phone shows the running activity's Live Activity; its stop, found by point,
  // stops the activity in the application and ends the Live Activity. (Each run lets ten
  // minutes pass: a shorter activity is not kept.)
  BinaryRun app = ::runBinary(home(), "app/zentrel", "", "tap Read\nalert Start\nwait 600\nlock\nwhere stop\nquit\n");
  ASSERT_EQ(app.status, 0) << app.err;
  EXPECT_NE(app.out.find("[Lock screen]"), std::string::npos) << app.out;
  // The text screen says what the Live Activity shows: the activity, its timer and its start.
  EXPECT_NE(app.out.find("(Read  10:00  From : "), std::string::npos) << app.out;
  double x = 0, y = 0, w = 0, h = 0;
  const std::string where = "> where stop\n";
  const size_t at = app.out.find(where);
  ASSERT_NE(at, std::string::npos) << app.out;
  ASSERT_EQ(std::sscanf(app.out.c_str() + at + where.size(), "%lf %lf %lf %lf", &x, &y, &w, &h), 4)
      << app.out;
  const std::string tap = "tap @" + std::to_string(x + w / 2) + "," + std::to_string(y + h / 2);
  EXPECT_EQ(count("state = 1"), 1);
  app = ::runBinary(home(), "app/zentrel", "", "wait 1200\nlock\n" + tap + "\nunlock\nquit\n");
  ASSERT_EQ(app.status, 0) << app.err;
  EXPECT_EQ(count("state = 1"), 0) << app.out;
  EXPECT_EQ(count("state = 0"), 1) << app.out;
  EXPECT_EQ(runBinary("tickwell", "live").out, "No Live Activity is running.\n");
  // Its pause, by name, pauses.
  app = ::runBinary(home(), "app/zentrel", "", "tap Read\nalert Start\nwait 600\nlock\ntap pause\nquit\n");
  ASSERT_EQ(app.status, 0) << app.err;
  EXPECT_EQ(count("state = 2"), 1) << app.out;
}

TEST_F(HomeScreenWidgetTest, LiveActivityPresentation) {
  ActivityAttribute::ContentState state{"G-1",  "Read", "cat_3", 0xFF0000, Date(kPinnedNow - 3600),
                                        "pause"};
  LiveActivityWidget widget;
  auto light = widget.lockScreen(state, ColorScheme::Light);
  EXPECT_EQ(
      light.render(Clock::now()).rfind("1:00:00  [pause]  [stop]\n[icon] Read  From : 8:00", 0),
      0u);
  EXPECT_EQ(light.buttons[0].image, "pause_widget_light@2x.png");
  EXPECT_EQ(widget.lockScreen(state, ColorScheme::Dark).buttons[0].image, "pause_widget@2x.png");
  auto island = widget.dynamicIsland(state);
  EXPECT_EQ(island.expandedButtons[0].image, "pause_widget@2x.png");
  EXPECT_EQ(island.expandedButtons[0].size, 50);
  EXPECT_EQ(island.compactTimer.text(Clock::now()), "1:00:00");
  EXPECT_EQ(island.expandedButtons[0].intent, WidgetButton::Intent::StopActivityLive);
  Device::setSystemVersion("16.1");
  EXPECT_EQ(widget.dynamicIsland(state).expandedButtons[1].link,
            "zentrel:///widget?type=live_activity&action=stop&activity=G-1");
  // Pauses disabled: only the stop button.
  setGroup("pauseEnabled", false);
  EXPECT_EQ(operations(widget.lockScreen(state, ColorScheme::Light).buttons),
            std::vector<std::string>{"stop"});
  // A custom icon whose file is missing still draws an icon.
  state.icon = "0123456789ABCDEF0123456789ABCDEF.png";
  EXPECT_TRUE(widget.dynamicIsland(state).minimalIcon);
}

TEST_F(HomeScreenWidgetTest, BundleOffersTheLiveActivityFrom16_1) {
  Device::setSystemVersion("16.0");
  EXPECT_EQ(WidgetsCollection::body(), std::vector<std::string>{"RunningWidget"});
  Device::setSystemVersion("16.1");
  EXPECT_EQ(WidgetsCollection::body(),
            (std::vector<std::string>{"RunningWidget", "LiveActivityWidget"}));
  EXPECT_EQ(TimerText::countingStyle(), TimerText::Style::Timer);
  Device::setSystemVersion("16.0");
  EXPECT_EQ(TimerText::countingStyle(), TimerText::Style::Relative);
}

}  // namespace
