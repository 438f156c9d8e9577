/*
 * Checks what widget links and Live Activity buttons do to stored activities, and how the widget
 * and the Live Activity follow. A link is handled inside the application and reloads the widget at
 * once; a button's intent writes the row, raises the shared flag and ends the Live Activity, and
 * the application catches up when the main run loop runs. The helper and the manager are shared
 * objects that react to change notifications, so tests create them before the changes they should
 * follow.
 */
#include "Classes/Model/User.h"
#include "bridge/ActivityAttribute.h"
#include "bridge/LiveActivityManager.h"
#include "bridge/StopActivityLiveIntent.h"
#include "bridge/WidgetKitHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/widgets/LiveActivityCenter.h"
#include "platform/widgets/WidgetCenter.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

class WidgetButtonTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    type = newType("Read");
    // With a minimum of one minute, an activity of 600 seconds survives being paused, while one of
    // 30 seconds is removed when stopped.
    setMinimum(ActivityMinDuration1Minute);
  }
  static void setMinimum(int index) {
    auto user = UserService::sharedInstance().user();
    user->activityMinDuration = index;
    UserService::sharedInstance().updateUser(user);
  }
  // Moves the clock back, starts the activity and moves the clock forward again, so now is
  // unchanged and the activity began that long ago. After started(600) and started(60) the second
  // one is the later start.
  Ref<TimeLog> started(double secondsAgo) {
    Clock::advance(-secondsAgo);
    auto log = logs().startForCategory(type, std::nullopt);
    Clock::advance(secondsAgo);
    return log;
  }
  static size_t reloads() { return WidgetCenter::shared().reloadedKinds().size(); }
  // Reads the row and not the object passed in, which may still hold the state from before the
  // click.
  int32_t state(const Ref<TimeLog>& log) {
    return static_cast<int32_t>(number("SELECT state FROM logs WHERE guid = ?", {log->guid}));
  }
  int64_t deleted(const Ref<TimeLog>& log) {
    return number("SELECT is_deleted FROM logs WHERE guid = ?", {log->guid});
  }
  Ref<LogCategory> type;
};

TEST_F(WidgetButtonTest, LinkClicksChangeOnlyRunningActivities) {
  WidgetKitHelper& helper = WidgetKitHelper::shared();
  auto log = started(600);
  // Starting the activity has itself reloaded the widget, so the record is emptied before the
  // click is counted.
  WidgetCenter::shared().clear();
  // The link lower-cases the GUID; the handler finds it anyway.
  std::string lowered = *log->guid;
  for (auto& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  helper.processClickWithAction("pause", lowered);
  EXPECT_EQ(state(log), 2);
  // The pause itself announced a change (one reload) and the click reloaded once more.
  EXPECT_EQ(WidgetCenter::shared().reloadedKinds(),
            (std::vector<std::string>{"running_widget", "running_widget"}));

  WidgetCenter::shared().clear();
  helper.processClickWithAction("pause", *log->guid);  // already paused
  helper.processClickWithAction("stop", "NO-SUCH-GUID");
  EXPECT_EQ(state(log), 2);
  EXPECT_EQ(reloads(), 2u);  // nothing changed, but each click reloads the widget

  auto other = started(120);
  WidgetCenter::shared().clear();
  helper.processClickWithAction("rewind", *other->guid);
  EXPECT_EQ(state(other), 1);
  EXPECT_EQ(reloads(), 1u);  // no change, but the widget reloads

  // The row is changed by SQL, so the cache must be dropped for the click to see the activity as
  // deleted.
  exec("UPDATE logs SET is_deleted = 1 WHERE guid = ?", {other->guid});
  logs().cleanCache();
  helper.processClickWithAction("stop", *other->guid);
  EXPECT_EQ(state(other), 1);  // a deleted activity counts as absent
  EXPECT_EQ(deleted(other), 1);
}

TEST_F(WidgetButtonTest, AShortStopLinkRemovesTheActivity) {
  auto log = started(30);
  WidgetKitHelper::shared().processClickWithAction("stop", *log->guid);
  EXPECT_EQ(deleted(log), 1);
  // A lower bound is enough here, because the removal and the click may each reload the widget.
  EXPECT_GE(reloads(), 1u);
}

TEST_F(WidgetButtonTest, ChangeNotificationsReloadTheWidget) {
  // Creates the helper if need be, since nobody would react to the notifications otherwise.
  WidgetKitHelper::shared();
  for (const char* name : {kLogAddedNotification, kCategoryUpdatedNotification,
                           kWatchUpdatedNotification, kBackupRestoredNotification}) {
    WidgetCenter::shared().clear();
    NotificationCenter::defaultCenter().post(name);
    EXPECT_EQ(reloads(), 1u) << name;
  }
}

// --- The Live Activity's buttons ---

class LiveButtonTest : public WidgetButtonTest {
 protected:
  static std::vector<LiveActivity> live() {
    return LiveActivityCenter::shared().activities(ActivityAttribute::kTypeName);
  }
  // A failed EXPECT does not stop the test, so an empty list returns a default state. The caller's
  // comparison then fails in the ordinary way, where reading the first element would be undefined.
  static ActivityAttribute::ContentState shown() {
    auto all = live();
    EXPECT_EQ(all.size(), 1u);
    if (all.empty()) return {};
    return ActivityAttribute::ContentState::decode(all[0].contentState)
        .value_or(ActivityAttribute::ContentState{});
  }
  // Runs the work queued for the main loop. The application's reaction to a button is seen only
  // after this.
  static void runMain() { RunLoop::main().runUntilIdle(); }
};

TEST_F(LiveButtonTest, ContentStateRoundTripsAndRequiresEveryKey) {
  // The start has a quarter second so that the round trip also shows that fractions survive.
  ActivityAttribute::ContentState s{"G", "Read", "cat_3", 0xFF8800, Date(1772442000.25), ""};
  const std::string json = s.encode();
  // Position 1 is right behind the opening brace, so guid is the first key; the order of the keys
  // is part of what is checked.
  EXPECT_EQ(json.find("\"guid\""), 1u);
  EXPECT_LT(json.find("\"start\""), json.find("\"message\""));
  EXPECT_EQ(ActivityAttribute::ContentState::decode(json), s);
  // This text lacks only the message key. An empty message is valid, as the round trip shows, but
  // a missing one makes decoding fail.
  EXPECT_FALSE(ActivityAttribute::ContentState::decode(
      R"({"guid":"G","typeName":"Read","icon":"i","color":1,"start":0})"));
  EXPECT_FALSE(ActivityAttribute::ContentState::decode("not json"));
}

TEST_F(LiveButtonTest, TheLiveActivityFollowsTheLatestStartedRunningActivity) {
  LiveActivityManager::shared();
  EXPECT_TRUE(live().empty());
  auto first = started(600);
  EXPECT_EQ(shown().guid, *first->guid);
  auto second = started(60);
  EXPECT_EQ(shown().guid, *second->guid);
  EXPECT_EQ(shown().message, "");

  type->name = "Reading";
  ASSERT_TRUE(types().saveOrUpdate(type, nullptr));
  EXPECT_EQ(shown().typeName, "Reading");  // updated in place, not requested anew
  // The count includes ended Live Activities, so 1 proves that the change from the first activity
  // to the second and the renaming both reused the same one.
  EXPECT_EQ(LiveActivityCenter::shared().allActivities().size(), 1u);

  ASSERT_TRUE(logs().stop(logs().logByGUID(*second->guid), 0));
  EXPECT_EQ(shown().guid, *first->guid);
  ASSERT_TRUE(logs().pause(logs().logByGUID(*first->guid), 0));
  EXPECT_TRUE(live().empty());
  ASSERT_TRUE(logs().resume(logs().logByGUID(*first->guid)));
  EXPECT_EQ(shown().guid, *first->guid);
  // Pausing the last running activity ended the first Live Activity, so resuming had to request a
  // second.
  EXPECT_EQ(LiveActivityCenter::shared().allActivities().size(), 2u);
}

TEST_F(LiveButtonTest, DisabledOrRefusedLiveActivitiesShowNothing) {
  LiveActivityCenter::shared().setActivitiesEnabled(false);
  LiveActivityManager::shared();
  started(60);
  // No event at all is recorded, so a disabled centre is not even asked.
  EXPECT_TRUE(LiveActivityCenter::shared().events().empty());

  LiveActivityCenter::shared().setActivitiesEnabled(true);
  LiveActivityCenter::shared().failNextRequest(Error{"LiveActivity", 2, "refused", ""});
  started(30);
  EXPECT_TRUE(live().empty());
}

TEST_F(LiveButtonTest, PauseButtonWritesThenMarksAndEndsTheLiveActivity) {
  LiveActivityManager::shared();
  WidgetKitHelper::shared();
  // This one began 900 seconds ago and the next 600, so the Live Activity shows the later one,
  // whose button is pressed. The other keeps running and is what should be shown afterwards.
  auto other = started(900);
  auto log = started(600);
  const std::string id = live().at(0).id;
  clearFlag();
  StopActivityLiveIntent(*log->guid, "pause").perform();
  EXPECT_EQ(state(log), 2);
  EXPECT_TRUE(flagRaised());
  const auto events = LiveActivityCenter::shared().events();
  // The last two events must be the update that carries "pause" as its message and then the end,
  // in that order, as an ended Live Activity could no longer show the mark.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[events.size() - 2].kind, LiveActivityCenter::EventKind::Update);
  EXPECT_EQ(
      ActivityAttribute::ContentState::decode(events[events.size() - 2].contentState)->message,
      "pause");
  EXPECT_EQ(events.back().kind, LiveActivityCenter::EventKind::End);
  EXPECT_EQ(events.back().id, id);
  EXPECT_TRUE(live().empty());

  // The application hears of the change: its caches drop, the widget reloads and the Live
  // Activity comes back for the activity still running.
  WidgetCenter::shared().clear();
  // Emptied just before the loop runs, so the single event and the single reload counted below
  // come from the application hearing of the button.
  logEvents.clear();
  runMain();
  EXPECT_EQ(logEvents.size(), 1u);
  EXPECT_EQ(reloads(), 1u);
  EXPECT_EQ(logs().currentActivities().at(0)->guid, other->guid);
  EXPECT_EQ(shown().guid, *other->guid);
}

TEST_F(LiveButtonTest, AButtonForAnActivityNoLongerOpenChangesNothingAndKeepsTheTruth) {
  LiveActivityManager::shared();
  auto log = started(600);
  ASSERT_TRUE(logs().stop(log, 0));
  auto runningNow = started(60);
  // Marks where the buttons' own events begin, because stopping and starting above may already
  // have recorded an end.
  const auto before = LiveActivityCenter::shared().events().size();
  clearFlag();
  StopActivityLiveIntent(*log->guid, "stop").perform();
  StopActivityLiveIntent(*runningNow->guid, "rewind").perform();
  // Neither button wrote anything, the first because its activity is already stopped and the
  // second because its action is unknown, so the application must not be told of a change.
  EXPECT_FALSE(flagRaised());
  EXPECT_EQ(state(runningNow), 1);
  runMain();
  EXPECT_EQ(shown().guid, *runningNow->guid);  // re-evaluated, not ended
  for (size_t n = before; n < LiveActivityCenter::shared().events().size(); ++n)
    EXPECT_NE(LiveActivityCenter::shared().events()[n].kind, LiveActivityCenter::EventKind::End);
}

}  // namespace
