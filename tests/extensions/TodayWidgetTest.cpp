/*
 * Drives the Today widget through DawnpaneShell, inside the test process and as the separate
 * dawnpane binary, and checks its printed lists, the effect of its buttons, its sizes and the
 * hand-over of reminders. Helpers with names such as appStart seed the shared database as the
 * application would. Shell commands such as "pause 1" then act on the widget, and the outcome is
 * read from the printed text, the controller or the database. A shell loads when it is made, so
 * settings and files are put in place first; later changes are followed by an "update" or "show"
 * command before they are checked.
 */
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "extensions/today/lib/DawnpaneShell.h"
#include "extensions/today/lib/WidgetActivityViewCell.h"
#include "extensions/today/lib/WidgetTypeViewCell.h"
#include "platform/graphics/Image.h"
#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/extensions/ExtensionTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

// In the widget's collection view, section 0 holds the activity rows and section 1 the type tiles.
// Both helpers below rely on that split.
class TodayWidgetTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    read = newType("Read");
  }
  // Index i counts from 0, while the shell's commands count from 1, so row(shell, 0) is the row
  // that "pause 1" taps. The cast gives null for a cell of another class, and callers dereference
  // the result at once, so the row has to exist.
  std::shared_ptr<WidgetActivityViewCell> row(DawnpaneShell& shell, int i) {
    return std::dynamic_pointer_cast<WidgetActivityViewCell>(
        shell.controller().collectionView()->cellForItemAtIndexPath({0, i}));
  }
  // Reads the tiles as they stand now, including a "Go back" tile when a group is open. The cast
  // is unchecked: section 1 must hold nothing but WidgetTypeViewCell.
  std::vector<std::string> tileNames(DawnpaneShell& shell) {
    std::vector<std::string> names;
    auto cv = shell.controller().collectionView();
    for (int i = 0; i < cv->itemCount(1); ++i)
      names.push_back(
          std::static_pointer_cast<WidgetTypeViewCell>(cv->cellForItemAtIndexPath({1, i}))
              ->nameLabel->text);
    return names;
  }
  // Made in SetUp, so a test that adds nine types has ten tiles.
  Ref<LogCategory> read;
};

TEST_F(TodayWidgetTest, ListsOpenActivitiesWithTheirButtons) {
  auto write = newType("Write");
  // 1200 seconds are 20 minutes, shown as "00:20 00".
  auto paused = appStartedAgo(write, 1200);
  ASSERT_TRUE(logs().pause(paused, 0));
  // 3599.9 seconds show as 00:59 59: the fraction is cut off, not rounded up to the hour.
  auto running = appStartedAgo(read, 3599.9);
  DawnpaneShell shell;
  // Read is listed first although it started earlier than Write, so the rows are not sorted by
  // latest start.
  EXPECT_EQ(shell.render(),
            "Activities:\n"
            "  1. Read  00:59 59  [pause]  [stop]\n"
            "  2. Write  00:20 00  [resume]  [stop]\n"
            "Types:\n"
            "  1. Read\n"
            "  2. Write\n");
  // A tick a tenth of a second later turns the hour.
  Clock::advance(0.1);
  // Posting the notification by hand stands in for the timer. 3599.9 + 0.1 gives 3600 seconds, so
  // both labels of the first row must roll over together.
  NotificationCenter::defaultCenter().post(WidgetActivityViewCell::kTickNotification);
  EXPECT_EQ(row(shell, 0)->hourMinuteLabel->text, "01:00");
  EXPECT_EQ(row(shell, 0)->secondLabel->text, "00");
  EXPECT_EQ(row(shell, 1)->hourMinuteLabel->text, "00:20");
}

TEST_F(TodayWidgetTest, PauseButtonsFollowTheApplicationsPauseSetting) {
  appStart(read);
  // Set before the shell exists, so the first load already sees it.
  setGroup("pauseEnabled", false);
  DawnpaneShell shell;
  EXPECT_TRUE(row(shell, 0)->pauseButton->hidden);
  EXPECT_FALSE(row(shell, 0)->stopButton->hidden);
  std::ostringstream out;
  // The command goes through what can be tapped, so a hidden button is refused instead of pausing
  // the activity.
  shell.execute("pause 1", out);
  EXPECT_NE(out.str().find("(nothing to tap there)"), std::string::npos);
  setGroup("pauseEnabled", true);
  // The setting changed while the widget was live. The row is fetched again after the update
  // instead of keeping an old cell.
  shell.execute("update", out);
  EXPECT_FALSE(row(shell, 0)->pauseButton->hidden);
}

TEST_F(TodayWidgetTest, RowButtonsChangeTheSharedDatabaseAndDonate) {
  auto log = appStartedAgo(read, 600);
  // Cleared after the activity is seeded, so that a raised flag can be put down to the pause
  // command.
  clearFlag();
  DawnpaneShell shell;
  std::ostringstream out;
  shell.execute("pause 1", out);
  // As the steps here show, state 1 is running, 2 is paused and 0 is stopped.
  EXPECT_EQ(stateOf(log), 2);
  EXPECT_TRUE(flagRaised());
  shell.execute("resume 1", out);
  EXPECT_EQ(stateOf(log), 1);
  shell.execute("stop 1", out);
  EXPECT_EQ(stateOf(log), 0);
  // One donation for each tap, in the order of the taps.
  EXPECT_EQ(donatedNames(),
            (std::vector<std::string>{"PauseIntent", "ResumeIntent", "StopIntent"}));
  EXPECT_TRUE(shell.controller().activities.empty());
  // A row outside its buttons only opens the application.
  appStart(read);
  // The new activity was started outside the shell, and the list was empty after the stop, so row
  // 1 does not exist until this update.
  shell.execute("update", out);
  shell.execute("row 1", out);
  // Comparing the whole list also proves that the earlier pause, resume and stop opened no URL.
  EXPECT_EQ(shell.context().openedURLs(), std::vector<std::string>{"zentrel2://today"});
}

TEST_F(TodayWidgetTest, StartingATypeAppliesTheActionOnNewActivity) {
  // An empty Value stands for a setting that is absent. oldState is the state expected of both
  // activities that ran before, and donations lists what this one start adds.
  struct Case {
    const char* name;
    Value action;
    Value pauseEnabled;
    int64_t oldState;
    std::vector<std::string> donations;
  };
  // The start itself is donated last, after one entry for each activity it paused or stopped. In
  // the last row action 2 would pause, but with pauses disabled both are stopped instead and end
  // in state 0.
  const Case cases[] = {
      {"absent pauses both", Value(), Value(), 2, {"PauseIntent", "PauseIntent", "Kickvane"}},
      {"1 stops both", 1, Value(), 0, {"StopIntent", "StopIntent", "Kickvane"}},
      {"0 lets all run", 0, Value(), 1, {"Kickvane"}},
      {"2 with pauses disabled stops", 2, false, 0, {"StopIntent", "StopIntent", "Kickvane"}},
  };
  auto write = newType("Write");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case leaves its new Write activity running. Without this, the second case would stop
    // that one as well and donate a third StopIntent.
    exec("DELETE FROM logs");
    // Donations are not cleared between cases, so the comparison below starts at this offset. The
    // first case adds three, for example, and the second then looks from three entries further on.
    const size_t donatedBefore = donatedNames().size();
    setGroup("actionOnNewActivity", c.action);
    setGroup("pauseEnabled", c.pauseEnabled);
    // Both old activities are of type Read, so the count of running Write rows below sees just the
    // new one.
    auto a = appStartedAgo(read, 300);
    auto b = appStartedAgo(read, 200);
    DawnpaneShell shell;
    std::ostringstream out;
    shell.execute("start Write", out);
    EXPECT_EQ(stateOf(a), c.oldState);
    EXPECT_EQ(stateOf(b), c.oldState);
    EXPECT_EQ(
        number("SELECT COUNT(*) FROM logs WHERE state = 1 AND category_guid = ?", {write->guid}),
        1);
    const auto donated = donatedNames();
    EXPECT_EQ(std::vector<std::string>(donated.begin() + long(donatedBefore), donated.end()),
              c.donations);
    // The new activity is on top of the list.
    ASSERT_FALSE(shell.controller().activities.empty());
    EXPECT_EQ(shell.controller().activities.front()->categoryGuid, write->guid);
  }
}

// The tree is Zebra, apple and Outer at the top, Inner and b in Outer, and x in Inner.
TEST_F(TodayWidgetTest, GroupsOpenAndGoBackInStoredOrder) {
  // Removes the fixture's Read, which would otherwise show up among the tiles.
  exec("DELETE FROM categories");
  auto zebra = newType("Zebra");
  auto apple = newType("apple");
  auto outer = newGroup("Outer");
  auto inner = newGroup("Inner", outer->guid);
  auto x = newType("x", inner->guid);
  auto b = newType("b", outer->guid);
  setGroup("categoryOrderStyle", 1);
  DawnpaneShell shell;
  // Ordinal: upper-case initials first.
  EXPECT_EQ(tileNames(shell), (std::vector<std::string>{"Outer", "Zebra", "apple"}));
  // Outer holds Inner and b directly, which makes 2; with x, which lies inside Inner, all its
  // descendants would come to 3.
  EXPECT_EQ(std::static_pointer_cast<WidgetTypeViewCell>(
                shell.controller().collectionView()->cellForItemAtIndexPath({1, 0}))
                ->numberOfChildrenLabel->text,
            "2");
  std::ostringstream out;
  shell.execute("tap Outer", out);
  EXPECT_EQ(tileNames(shell), (std::vector<std::string>{"Go back", "Inner", "b"}));
  shell.execute("tap Inner", out);
  EXPECT_EQ(tileNames(shell), (std::vector<std::string>{"Go back", "x"}));
  // Leads one level up, from Inner to Outer, not straight to the top.
  shell.execute("tap Go back", out);  // by the name the tile shows
  EXPECT_EQ(tileNames(shell), (std::vector<std::string>{"Go back", "Inner", "b"}));
  // Tile 1 is "Go back" while a group is open, so this leaves Outer by position instead of by
  // name. The top level now lists Outer last although the order setting is unchanged: the first
  // load sorted the names, this return does not.
  shell.execute("tap 1", out);
  // Back at the top, in stored order.
  EXPECT_EQ(tileNames(shell), (std::vector<std::string>{"Zebra", "apple", "Outer"}));
  // Starting inside a group returns to the top level.
  shell.execute("tap Outer", out);
  shell.execute("start b", out);
  // A null group means the top level.
  EXPECT_FALSE(shell.controller().group);
  EXPECT_EQ(shell.controller().activities.size(), 1u);

  // Without groups the tree is flattened: Outer and Inner vanish, and x and b stand beside the
  // top-level types.
  setGroup("activityShowGroup", false);
  setGroup("categoryOrderStyle", 0);
  shell.execute("update", out);
  EXPECT_EQ(tileNames(shell), (std::vector<std::string>{"Zebra", "apple", "x", "b"}));
  (void)zebra, (void)apple, (void)x, (void)b;
}

TEST_F(TodayWidgetTest, WithoutADatabaseTheButtonOpensTheApplicationUntilOneAppears) {
  const std::string path = WidgetManager::defaultDatabasePath();
  const std::string aside = path + ".aside";
  // Moving the file keeps its contents, so Read is there again once it is moved back. This has to
  // come before the shell is made, as the widget looks for the database then.
  std::filesystem::rename(path, aside);
  DawnpaneShell shell;
  EXPECT_EQ(shell.render(), "[No data. Please run application first]\n");
  std::ostringstream out;
  shell.execute("tap", out);
  EXPECT_EQ(shell.context().openedURLs(), std::vector<std::string>{"zentrel2://today"});
  // The application made the database and tells the widget.
  std::filesystem::rename(aside, path);
  appStart(read);
  // Sends by hand the message that wakes the widget; the "show" below is where the widget hears it
  // and reloads.
  AppGroupMessageChannel(Home::kAppGroup).passMessage("watchUpdate");
  shell.execute("show", out);
  EXPECT_EQ(shell.controller().activities.size(), 1u);
  EXPECT_FALSE(shell.controller().noDataButton());
}

TEST_F(TodayWidgetTest, PeriodicUpdateReloadsAndTellsWhetherAnythingChanged) {
  DawnpaneShell shell;
  auto& c = shell.controller();
  TodayViewController::UpdateResult result{};
  // Returns result straight after the call, so it counts on the handler having run by then. A
  // handler that never ran would leave the previous answer in place.
  auto update = [&] {
    c.widgetPerformUpdateWithCompletionHandler([&](auto r) { result = r; });
    return result;
  };
  // The shell has just loaded the same data, so there is nothing new.
  EXPECT_EQ(update(), TodayViewController::UpdateResult::NoData);
  appStart(read);
  EXPECT_EQ(update(), TodayViewController::UpdateResult::NewData);
  EXPECT_EQ(c.activities.size(), 1u);
  // The comparison is with the last load, so the activity counts as new just once.
  EXPECT_EQ(update(), TodayViewController::UpdateResult::NoData);
}

// The application's first run makes the database while the widget shows its no-data button; the
// next periodic update shows the lists and says so, in the process and through the binary.
TEST_F(TodayWidgetTest, TheFirstUpdateAfterTheDatabaseAppearsIsNewData) {
  const std::string path = WidgetManager::defaultDatabasePath();
  const std::string aside = path + ".aside";
  std::filesystem::rename(path, aside);
  {
    DawnpaneShell shell;
    // The shell has already loaded without a database; restoring the file now leaves the discovery
    // to "update".
    std::filesystem::rename(aside, path);
    std::ostringstream out;
    shell.execute("update", out);
    // rfind with position 0 matches at the very start or not at all, so this checks a prefix.
    EXPECT_EQ(out.str().rfind("(new data)\nActivities:\nTypes:\n  1. Read\n", 0), 0u) << out.str();
    // Takes the database away again, so that the binary below also starts without one.
    std::filesystem::rename(path, aside);
  }
  // dawnpane starts on no database; once it showed that, the database appears and "update" comes.
  const std::string script =
      "cd '" + home() + "' && rm -f in out && mkfifo in && "
      "{ ZENTREL_HOME='" + home() + "' '" + testpaths::binaryDir() + "/extensions/dawnpane" +
      "' <in >out 2>/dev/null & } && exec 4>in && "
      "until grep -q 'No data' out; do sleep 0.05; done && mv '" + aside + "' '" + path + "' && "
      "echo update >&4 && echo quit >&4 && exec 4>&- && wait && cat out";
  // The named pipe, held open on descriptor 4, keeps dawnpane waiting for input while the script
  // polls its output for the no-data text. The file is moved back before "update" is written.
  // Closing the descriptor ends the input, and wait makes sure the output is complete before cat
  // prints it.
  BinaryRun run = runShell(script);
  EXPECT_NE(run.out.find("> update\n(new data)\nActivities:\nTypes:\n  1. Read\n"),
            std::string::npos)
      << run.out;
}

// ZENTREL_SCREEN=pad: five tiles a line, and the screenshot is the widget's own height.
TEST_F(TodayWidgetTest, TheBinaryTakesTheScreenItIsGiven) {
  // Together with the fixture's Read this makes ten tiles.
  for (int i = 0; i < 9; ++i) newType("T" + std::to_string(i));
  const std::string png = home() + "/widget.png";
  // Ten tiles of 75 points: three lines of four on a phone, two of five on a tablet (scale 2),
  // on the platter with its margin above and below them.
  for (auto [screen, width, lines] : {std::tuple{"phone", 750, 3}, {"pad", 1536, 2}}) {
    SCOPED_TRACE(screen);
    BinaryRun run = ::runBinary(home(), "extensions/dawnpane", "",
                                "screenshot " + png + "\nquit\n", {{"ZENTREL_SCREEN", screen}});
    ASSERT_EQ(run.status, 0) << run.err;
    auto image = ui::Image::imageWithContentsOfFile(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), width);
    // There are no activities, so the tile lines alone set the height. For the phone that is (3 *
    // 75 + 2 * kMargin) * 2, or 450 pixels plus the doubled margins; for the pad it is 300 plus
    // the same.
    EXPECT_EQ(image->pixelHeight(), (lines * 75 + 2 * DawnpaneShell::kMargin) * 2);
  }
  BinaryRun bad =
      ::runBinary(home(), "extensions/dawnpane", "", "quit\n", {{"ZENTREL_SCREEN", "tv"}});
  // An unknown screen name ends the program with status 2 instead of falling back to a default.
  EXPECT_EQ(bad.status, 2);
}

TEST_F(TodayWidgetTest, SizesAndRemindersWhileOnScreen) {
  // Six tiles with Read, so at four a line they fill one line and half of a second.
  for (int i = 0; i < 5; ++i) newType("T" + std::to_string(i));
  appStart(read);
  NotificationRequest pending;
  pending.identifier = "remind-old";
  pending.userInfo = Value(Value::Dictionary{{"type", "notify"}});
  UserNotificationCenter::currentNotificationCenter().addNotificationRequest(pending);
  // Returns n directly, so it relies on the callback running before getPendingNotificationRequests
  // returns.
  auto countPending = [] {
    size_t n = 0;
    UserNotificationCenter::currentNotificationCenter().getPendingNotificationRequests(
        [&](const std::vector<NotificationRequest>& all) { n = all.size(); });
    return n;
  };
  {
    // The shell's lifetime is the time on screen: making it takes the pending reminder away, and
    // the end of the block takes the widget off screen.
    DawnpaneShell shell;
    auto& c = shell.controller();
    EXPECT_EQ(countPending(), 0u);  // taken over while on screen
    const double width = c.collectionView()->bounds().width();
    EXPECT_EQ(c.sizeForItemAtIndexPath({0, 0}), (ui::Size{width, 56}));
    EXPECT_EQ(c.sizeForItemAtIndexPath({1, 0}), (ui::Size{width / 4, 75}));
    // Expanded: one row and two lines of six tiles.
    EXPECT_EQ(c.preferredContentSize.height, 56 + 2 * 75);
    c.widgetActiveDisplayModeDidChange(WidgetDisplayMode::Compact, ui::Size{300, 110});
    // Compact mode takes the maximum size it is handed as it is, whatever the content would need.
    EXPECT_EQ(c.preferredContentSize, (ui::Size{300, 110}));
    // The proposed margins of 5 are ignored in favour of fixed ones.
    EXPECT_EQ(c.widgetMarginInsetsForProposedMarginInsets({5, 5, 5, 5}),
              (ui::EdgeInsets{0, 10, 0, 10}));
  }
  // Off screen the reminders are the application's again (none are set up here).
  EXPECT_EQ(countPending(), 0u);
}

}  // namespace

namespace {

TEST_F(TodayWidgetTest, TheRealBinaryShowsAndPausesTheApplicationsActivity) {
  auto log = appStartedAgo(read, 65);
  // The binary is a process of its own, so the paused state read below has travelled through the
  // shared database.
  Run run = runBinary("dawnpane", "", "pause 1\nquit\nstop 1\n");
  EXPECT_EQ(run.status, 0);
  // The binary's clock is the real one, so only the row's shape is known.
  EXPECT_EQ(run.out.rfind("Activities:\n  1. Read  ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("[pause]  [stop]\nTypes:\n  1. Read\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("> pause 1\nActivities:\n  1. Read  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[resume]  [stop]"), std::string::npos) << run.out;
  // Had "stop 1" been carried out, the state would be 0.
  EXPECT_EQ(stateOf(log), 2);  // nothing after "quit" ran
}

TEST_F(TodayWidgetTest, TheWidgetTakesTheApplicationsRemindersOverAcrossProcesses) {
  // Reminders every 30 minutes, all day, for the application and the widget alike.
  const Value allDay(Value::Array(24, Value(Value::Array(7, Value(true)))));
  // The same settings are stored twice below: on the user, for the application, and in the app
  // group, for the widget.
  const Value settings(Value::Dictionary{{"notifyEnabled", true},
                                         {"notifyMinutes", 30},
                                         {"remindMeType", int64_t{RemindMeTypeAlways}},
                                         {"notifyIncludedHoursAndDays", allDay}});
  Ref<User> user = UserService::sharedInstance().user();
  user->notifySettings = std::make_shared<NotifySettings>(settings);
  UserService::sharedInstance().updateUser(user);
  setGroup("notifySettings", settings);
  // Keeps the part of each identifier before its first dash, which tells who set the reminder:
  // "notify" for the application, "remind" for the widget. The requests outlive the process that
  // set them, so they can be read here after a binary has ended.
  auto pendingIds = [] {
    std::vector<std::string> ids;
    for (const auto& r : UserNotificationCenter::currentNotificationCenter().pendingRequests())
      ids.push_back(r.identifier.substr(0, r.identifier.find('-')));
    return ids;
  };
  // all_of is true for an empty list, so emptiness is ruled out first; otherwise having no
  // reminders at all would pass.
  auto only = [](const std::vector<std::string>& ids, const std::string& kind) {
    return !ids.empty() && std::all_of(ids.begin(), ids.end(),
                                       [&](const std::string& id) { return id == kind; });
  };

  // The application goes to the background: its reminders are pending.
  BinaryRun app = ::runBinary(home(), "app/zentrel", "", "background\nquit\n");
  ASSERT_EQ(app.status, 0) << app.err;
  EXPECT_TRUE(only(pendingIds(), "notify")) << testing::PrintToString(pendingIds());
  // The widget on screen takes them away; leaving, it sets its own.
  ASSERT_EQ(runBinary("dawnpane", "", "show\nquit\n").status, 0);
  EXPECT_TRUE(only(pendingIds(), "remind")) << testing::PrintToString(pendingIds());
  // The application comes back: no reminder is left to fire while it is in front.
  ASSERT_EQ(::runBinary(home(), "app/zentrel", "", "quit\n").status, 0);
  EXPECT_EQ(pendingIds(), std::vector<std::string>{});
}

}  // namespace
