// Launch order, first run, service keys, activation with the extensions' flag, reminders on
// entering the background, and reminder taps.
#include <fstream>

#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/NotifyService.h"
#include "app/lib/AppPasscodeLock.h"
#include "app/lib/ServiceKeys.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Window.h"
#include "theme/ApplicationTheme.h"
#include "tests/app/AppTestSupport.h"

namespace {

using Steps = std::vector<std::string>;

// The whole vector is compared, so adding, dropping or moving a launch step fails here.
// LaunchBinaryTest.cpp expects the same sequence from the program's log, so the two lists have to
// change together.
TEST_F(AppTest, LaunchRunsItsStepsInOrderAndShowsTheTabs) {
  launch();
  EXPECT_EQ(delegate->startupSteps(), (Steps{"analytics",       "crashReporting",
                                             "socialKit",       "orientation",
                                             "logging",         "passcodeDefaults",
                                             "secondAnalytics", "leftToRightLayout",
                                             "messageChannel",  "notificationPermission",
                                             "window",          "navigationBarLook",
                                             "dataLayer",       "tabBar",
                                             "backupTimer",     "makeKeyAndVisible",
                                             "observers",       "watchSession",
                                             "features",        "widgets",
                                             "liveActivities",  "cloudSubscriptions",
                                             "ratingPrompt"}));
  EXPECT_EQ(app().keyWindow(), delegate->window.get());
  EXPECT_TRUE(delegate->window->isVisible());
  EXPECT_EQ(delegate->window->rootViewController, delegate->tabBarController);
  EXPECT_TRUE(delegate->registeredForRemoteNotifications());
  // Fixed subscription ids: a restart replaces instead of adding.
  EXPECT_EQ(subscriptions,
            (Steps{"WidgetUpdate zentrel-WidgetUpdate", "SiriUpdate zentrel-SiriUpdate"}));
  // The default 375-point phone shows five tabs, Goals third.
  const auto& tabs = delegate->tabBarController->viewControllers();
  // An assertion rather than an expectation, because the lines below index into the tabs and a
  // shorter list would be read past its end.
  ASSERT_EQ(tabs.size(), 5u);
  EXPECT_EQ(tabs[2], delegate->goalsNavigationController);
  EXPECT_EQ(tabs[3], delegate->categoriesNavigationController);
  // The width is shared out evenly: 375 points over five tabs gives 75 each.
  EXPECT_EQ(delegate->tabBarController->itemSize().width, 75);
  auto events = UsageAnalytics::second().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "DidFinishLaunching");
  EXPECT_EQ(events.back().properties["TimePrecision"].asInteger(), 1);
}

// Each case stores a theme on the user, launches, and compares the bar image the delegate built
// with the theme's own.
TEST_F(AppTest, NavigationBarLookAtLaunchFollowsTheKindOfTheme) {
  struct Case {
    const char* theme;
    bool black;       // black behind the bar image
    double extra;     // points added above the theme's own bar image; -1: a 10-point swatch
  };
  for (const Case& c : {Case{"Default iOS 7", false, -1}, Case{"Blue Sea", true, 0},
                        Case{"White", true, 0}, Case{"Default", true, 20}}) {
    SCOPED_TRACE(c.theme);
    // The reset opens each pass, before the user is fetched, so the theme is stored through this
    // pass's service. Storing must also come before launch(), since that is when the bar look is
    // chosen.
    SharedInstances::resetAll();
    Ref<User> user = UserService::sharedInstance().user();
    user->theme = c.theme;
    UserService::sharedInstance().updateUser(user);
    launch();
    Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
    // Stops the case if the stored name did not become the current theme; the sizes below would
    // otherwise be compared with another theme's image.
    ASSERT_EQ(theme->name, c.theme);
    Ref<ui::Image> image = delegate->navigationBarBackgroundImage();
    ASSERT_TRUE(image);
    // Only the presence of a colour is compared, not which colour it is.
    EXPECT_EQ(delegate->navigationBarBackgroundColor().has_value(), c.black);
    // A negative extra is a marker, not a height: that case expects a fixed 10 points and never
    // reads the theme's own image. In the other cases the extra is added to the height alone, so
    // with 20 a 44-point image would have to come out 64 points high at the same width.
    if (c.extra < 0) {
      EXPECT_EQ(image->size().height, 10);
    } else {
      ASSERT_TRUE(theme->navigationBarImage);
      EXPECT_EQ(image->size().height, theme->navigationBarImage->size().height + c.extra);
      EXPECT_EQ(image->size().width, theme->navigationBarImage->size().width);
    }
  }
}

TEST_F(AppTest, NarrowPhoneShowsGoalsOrTypesAsTheThirdTab) {
  for (int third : {ThirdTabTypeActivityTypes, ThirdTabTypeGoals}) {
    SCOPED_TRACE(third);
    // The screen is set before launch() because the tabs are chosen from its width then: 320
    // points give four tabs where the default 375 give five.
    ui::Screen::mainScreen().configure({320, 568}, 2, ui::UserInterfaceIdiom::Phone);
    Ref<User> user = UserService::sharedInstance().user();
    user->thirdTab = third;
    UserService::sharedInstance().updateUser(user);
    launch();
    const auto& tabs = delegate->tabBarController->viewControllers();
    ASSERT_EQ(tabs.size(), 4u);
    // Both arms are wrapped in the base controller's Ref so that the conditional has one type to
    // compare with the tab.
    EXPECT_EQ(tabs[2], third == ThirdTabTypeGoals
                           ? Ref<ui::ViewController>(delegate->goalsNavigationController)
                           : Ref<ui::ViewController>(delegate->categoriesNavigationController));
    // The goals controller exists only when its tab is shown. On a narrow phone set to activity
    // types it is null, so code that uses it has to check first.
    EXPECT_EQ(bool(delegate->goalsNavigationController), third == ThirdTabTypeGoals);
    // 320 points over four tabs gives 80 each.
    EXPECT_EQ(delegate->sizeOfItem(NGTestTabBarController::Position::Bottom).width, 80);
  }
}

TEST_F(AppTest, FirstRunSignsOutAndTurnsAStaleLockOffOnlyOnce) {
  Keychain::useMemoryStore(true);
  Ref<User> user = UserService::sharedInstance().user();
  // The rest depends on this starting state: with runBefore already true, launch() would leave the
  // lock as it is, which is what the second half of the test shows.
  ASSERT_FALSE(user->runBefore);
  // Written before the first launch, this plays a lock left over from earlier use; the launch has
  // to turn it to NO.
  AppPasscodeLock::setStringForKey("YES", AppPasscodeLock::kPasscodeOnKey);

  launch();
  EXPECT_TRUE(UserService::sharedInstance().user()->runBefore);
  EXPECT_EQ(AppPasscodeLock::stringForKey(AppPasscodeLock::kPasscodeOnKey), "NO");
  EXPECT_EQ(AppPasscodeLock::stringForKey(AppPasscodeLock::kEraseDataOnKey), "NO");

  // A second start leaves a lock that was turned on since.
  AppPasscodeLock::setStringForKey("YES", AppPasscodeLock::kPasscodeOnKey);
  // By now runBefore is true, so the YES written just above has to survive this launch.
  launch();
  EXPECT_TRUE(delegate->passcodeLock.isPasscodeRequired());
}

TEST_F(AppTest, ServiceKeysStartOnlyServicesWithWellFormedKeysAndAreNeverLogged) {
  const std::string secret = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";  // 50
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before launch() reads it. One value, the crash reporting one, is malformed on purpose.
  std::ofstream(ServiceKeys::path())
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      << "<key>AnalyticsToken</key><string>0123456789abcdef0123456789abcdef</string>"
      << "<key>CrashReportingSecret</key><string>not-a-uuid</string>"
      << "<key>SocialConsumerKey</key><string>abcdefghijklmnopqrstuvwxy</string>"
      << "<key>SocialConsumerSecret</key><string>" << secret << "</string>"
      << "<key>StoreIdentifier</key><string>123456789</string>"
      << "</dict></plist>\n";
  launch();
  // crashReporting is the one left out, for its malformed value; a bad key does not hold back the
  // services after it.
  EXPECT_EQ(delegate->startedServices(),
            (Steps{"analytics", "socialKit", "secondAnalytics", "ratingPrompt"}));
  // The log names the key that was turned down, but shows neither its value nor an accepted one.
  EXPECT_TRUE(logged("CrashReportingSecret"));
  EXPECT_FALSE(logged("not-a-uuid"));
  EXPECT_FALSE(logged(secret));
}

TEST_F(AppTest, ActivationTakesTheExtensionsFlagOnceAndAnnouncesEveryActivation) {
  launch();
  int logAdded = 0, alerts = 0;
  auto& center = NotificationCenter::defaultCenter();
  // Added after launch(), so nothing posted during the launch is counted. The callbacks hold
  // references to the local counters and have to be removed before the test returns.
  center.addObserver(kLogAddedNotification, this, [&](const Notification&) { ++logAdded; });
  center.addObserver(kActivityAlertNotification, this, [&](const Notification&) { ++alerts; });

  Ref<UserDefaults> group = UserDefaults::initWithSuiteName(Home::kAppGroup);
  // The stored value is false, yet it still counts: activation looks at whether the key is
  // present, not at what it holds.
  group->setObject(Value(false), ZentrelAppDelegate::kWidgetUpdatedActivityKey);  // any value
  group->synchronize();
  app().enterBackground();
  app().enterForeground();
  EXPECT_EQ(logAdded, 1);
  // Removing the key is what makes the flag work once; the second activation below finds nothing.
  EXPECT_TRUE(group->objectForKey(ZentrelAppDelegate::kWidgetUpdatedActivityKey).isNull());

  app().enterBackground();
  app().enterForeground();
  EXPECT_EQ(logAdded, 1);  // no flag, no cache drop
  EXPECT_EQ(alerts, 2);
  center.removeObserver(this);
}

TEST_F(AppTest, BackgroundSchedulesRemindersOnceAndActivationCancelsOnlyThem) {
  launch();
  clearTypes();
  auto settings = std::make_shared<NotifySettings>();
  settings->enabled = true;
  settings->minutes = 60;
  NotifyService::sharedInstance().save(settings);
  NotifyService::sharedInstance().setNotifySettings(settings);

  // This alert carries no type in its userInfo, so it stands for the app's other notifications,
  // which cancelling the reminders must not touch.
  ui::LocalNotification plan;
  plan.alertBody = "Plan alert";
  plan.fireDate = Date(kPinnedNow + 86400 * 3);
  app().scheduleLocalNotification(plan);

  auto reminders = [] {
    std::vector<ui::LocalNotification> out;
    // Reminders are told from other alerts by this mark alone, so one scheduled without it would
    // be missed here.
    for (const auto& n : app().scheduledLocalNotifications())
      if (n.userInfo["type"].asString() == "notify") out.push_back(n);
    return out;
  };

  app().enterBackground();
  size_t count = reminders().size();
  ASSERT_GT(count, 0u);
  EXPECT_EQ(reminders().front().alertBody, "What are you doing now?");
  EXPECT_EQ(reminders().front().alertAction, "Start");

  // Scheduling again (as the watch session does while inactive) does not double them.
  Ref<LogCategory> read = newType("Reading");
  Ref<LogCategory> walk = newType("Walking");
  Ref<TimeLog> paused = start(walk);
  // Walking is paused before Reading starts, so one activity runs and one waits; the reminder text
  // and the badge below count just the running one.
  LogService::sharedInstance().pause(paused, 0);
  start(read);
  // Called directly while the app is still in the background. The count stays the same while the
  // text changes, so the earlier reminders were replaced, not kept.
  delegate->scheduleRemindMeNotifications();
  EXPECT_EQ(reminders().size(), count);
  EXPECT_EQ(reminders().front().alertBody, "What are you doing now? Now running: Reading");
  EXPECT_EQ(reminders().front().alertAction, "Change");
  EXPECT_EQ(app().applicationIconBadgeNumber, 0);  // set on resigning, before the start
  delegate->updateBadge();
  EXPECT_EQ(app().applicationIconBadgeNumber, 1);  // the paused one does not count

  app().enterForeground();
  EXPECT_TRUE(reminders().empty());
  ASSERT_EQ(app().scheduledLocalNotifications().size(), 1u);
  EXPECT_EQ(app().scheduledLocalNotifications().front().alertBody, "Plan alert");
}

TEST_F(AppTest, OpeningAReminderShowsTheActivitiesTabAtItsRoot) {
  launch();
  auto& tabs = *delegate->tabBarController;
  tabs.setSelectedViewController(delegate->logsNavigationController);
  // Gives the Logs tab a second screen, so that the count of 1 below proves it was taken back to
  // its root.
  delegate->logsNavigationController->pushViewController(std::make_shared<ui::ViewController>(),
                                                         false);
  ui::LocalNotification reminder;
  reminder.userInfo = Value(Value::Dictionary{{"type", Value("notify")}});

  // The same delegate method acts on the app's state: from the background it navigates, in front
  // it shows an alert and plays a sound.
  app().enterBackground();
  delegate->didReceiveLocalNotification(app(), reminder);
  EXPECT_EQ(tabs.selectedViewController(), delegate->activityNavigationController);
  EXPECT_EQ(delegate->logsNavigationController->viewControllers().size(), 1u);

  // In front: an alert and the sound, only a known file by its name.
  app().enterForeground();
  reminder.alertBody = "Goal reached";
  // The folders are dropped and only the last part is looked up: this one gives alarm2.aiff, a
  // known file, while other.aiff below is not known and falls back to default.
  reminder.soundName = "../../etc/alarm2.aiff";
  delegate->didReceiveLocalNotification(app(), reminder);
  reminder.soundName = "/tmp/other.aiff";
  delegate->didReceiveLocalNotification(app(), reminder);
  // Two entries for three calls: the one made from the background played nothing.
  EXPECT_EQ(delegate->playedSounds(), (Steps{"alarm2.aiff", "default"}));
}

TEST_F(AppTest, RemotePushesAlwaysComplete) {
  launch();
  std::vector<ZentrelAppDelegate::FetchResult> results;
  auto done = [&](ZentrelAppDelegate::FetchResult r) { results.push_back(r); };
  // Without a "ck" entry the push reports NoData; with one, even an empty dictionary, it reports
  // NewData. The results are read straight after the calls, so each handler has to run before its
  // call returns.
  delegate->didReceiveRemoteNotification(Value(Value::Dictionary{{"aps", Value("x")}}), done);
  delegate->didReceiveRemoteNotification(
      Value(Value::Dictionary{{"ck", Value(Value::Dictionary{})}}), done);
  EXPECT_EQ(results, (std::vector<ZentrelAppDelegate::FetchResult>{
                         ZentrelAppDelegate::FetchResult::NoData,
                         ZentrelAppDelegate::FetchResult::NewData}));
}

}  // namespace
