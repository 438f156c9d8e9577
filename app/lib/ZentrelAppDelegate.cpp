#include "app/lib/ZentrelAppDelegate.h"

#include <algorithm>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/DateExtension.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/Backup/BackupStore.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FeatureManager.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/NotifyService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/UIImageResizeCategory.h"
#include "Classes/UI/Common/UIViewImageRepresentation.h"
#include "app/lib/ServiceKeys.h"
#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogFileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/AppGroupMessageChannel.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"
#include "theme/ApplicationTheme.h"

namespace {

constexpr double kAutomaticBackupDelay = 10;
constexpr int kMaximumLogFiles = 7;

bool isPortrait(ui::InterfaceOrientation o) {
  return o == ui::InterfaceOrientation::Portrait ||
         o == ui::InterfaceOrientation::PortraitUpsideDown;
}

}  // namespace

ZentrelAppDelegate::ZentrelAppDelegate() = default;

ZentrelAppDelegate::~ZentrelAppDelegate() {
  *alive_ = false;
  NotificationCenter::defaultCenter().removeObserver(this);
  // The application keeps a plain pointer to its key window: it must not outlive the window.
  ui::Application& app = ui::Application::sharedApplication();
  if (window && app.keyWindow() == window.get()) app.setKeyWindow(nullptr);
}

ZentrelAppDelegate* ZentrelAppDelegate::shared() {
  return dynamic_cast<ZentrelAppDelegate*>(ui::Application::sharedApplication().delegate.get());
}

void ZentrelAppDelegate::step(const char* name) {
  steps_.emplace_back(name);
  if (loggingReady_) logPendingSteps();
}

void ZentrelAppDelegate::logPendingSteps() {
  for (; stepsLogged_ < steps_.size(); ++stepsLogged_)
    ZLOG_DEBUG("Launch step: {}", steps_[stepsLogged_]);
}

// --- Start-up -----------------------------------------------------------------------------------

bool ZentrelAppDelegate::didFinishLaunchingWithOptions(ui::Application& app, const Value&) {
  startOutsideServices();  // steps 1-3
  step("orientation");     // the phone stays in portrait; only a pad rotates later
  setupLogging();

  step("passcodeDefaults");
  passcodeLock.setDefaultSettings();

  // The second analytics service is the recorder's second(); it needs its key only on a device.
  step("secondAnalytics");
  services_.emplace_back("secondAnalytics");

  step("leftToRightLayout");
  step("messageChannel");
  wormHole = std::make_shared<AppGroupMessageChannel>(Home::kAppGroup);
  wormHole->listenForMessageWithIdentifier("test", [] {});

  step("notificationPermission");
  app.registeredForNotifications = true;  // badge, sound and alert
  didRegisterUserNotificationSettings(app);

  step("window");
  window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());

  step("navigationBarLook");
  setupNavigationBarLook();

  step("dataLayer");
  UserService& users = UserService::sharedInstance();
  users.setup();
  // Stretches earlier builds closed just before they began are put right (and logged) once.
  if (auto dao = users.dao()) dao->repairBackwardIntervals();
  // Copies and keychain writes that a crash or kill interrupted leave files nobody lists.
  BackupStore::removeInterruptedCopies(BackupService::sharedInstance().backupsDirectory());
  // So do received backups whose restore question never came (the application quit first).
  BackupService::sharedInstance().clearInbox();
  Keychain::removeInterruptedWrites();
  UserDefaults::standardUserDefaults().removeInterruptedWrites();
  if (auto group = UserDefaults::initWithSuiteName(Home::kAppGroup))
    group->removeInterruptedWrites();
  if (!users.user()->runBefore) {
    // A new installation starts signed out of the account and with no sync state.
    users.logout();
    SyncService::sharedInstance().logout();
  }

  step("tabBar");
  initTabBar();

  step("backupTimer");
  std::weak_ptr<bool> alive = alive_;
  DispatchQueue::main().asyncAfter(kAutomaticBackupDelay, [this, alive] {
    if (auto a = alive.lock(); a && *a) createBackup();
  });

  step("makeKeyAndVisible");
  window->makeKeyAndVisible();
  app.setKeyWindow(window.get());

  step("observers");
  addObservers();

  step("watchSession");
  if (bridge.startWatchSession) DispatchQueue::global().async(bridge.startWatchSession);

  step("features");
  FeatureManager& features = FeatureManager::sharedInstance();
  features.setMessagePresenter(
      [this, alive](const RecordedAlert& alert, std::function<void()> onAction) {
        if (auto a = alive.lock(); !a || !*a) return;
        presentAlert(alert.title, alert.message, alert.buttons, alert.cancelButtonIndex,
                     [onAction, cancel = alert.cancelButtonIndex](int index) {
                       if (index != cancel && onAction) onAction();
                     });
      });
  features.setURLOpener(
      [](const std::string& url) { ui::Application::sharedApplication().openURL(url); });
  features.deliverFeatures("first-run");

  step("widgets");
  if (bridge.reloadAllWidgets) bridge.reloadAllWidgets();

  step("liveActivities");
  if (ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone &&
      bridge.startLiveActivityManager)
    bridge.startLiveActivityManager();

  step("cloudSubscriptions");
  // One subscription per record type under a fixed id, so restarts replace instead of pile up.
  for (const char* type : kCloudRecordTypes)
    if (bridge.saveCloudSubscription)
      bridge.saveCloudSubscription(type, std::string("zentrel-") + type);

  step("ratingPrompt");
  setupRatingPrompt();
  return true;
}

void ZentrelAppDelegate::startOutsideServices() {
  // Keys come from the untracked configuration; a service without its key stays off. The local
  // stand-ins record what they are told either way.
  ServiceKeys keys = ServiceKeys::load();
  step("analytics");
  if (keys.analyticsToken) services_.emplace_back("analytics");
  step("crashReporting");
  if (keys.crashReportingSecret) services_.emplace_back("crashReporting");
  step("socialKit");
  if (keys.socialConsumerKey && keys.socialConsumerSecret) services_.emplace_back("socialKit");
}

void ZentrelAppDelegate::setupLogging() {
  step("logging");
  if (installLoggers) {
    // A new file every day, a week of files kept, in the Documents folder that About lists.
    defaultLogFileManager =
        Log::addFileLogger(Home::documents(), kMaximumLogFiles, Log::kDailyRolling);
    Log::addConsoleLogger();
  }
  loggingReady_ = true;
  logPendingSteps();
}

void ZentrelAppDelegate::setupRatingPrompt() {
  // The store id is a setting of the installation; the local prompt needs none to count.
  RatingPrompt::Configuration configuration;
  configuration.storeIdentifier = ServiceKeys::load().storeIdentifier;
  configuration.daysUntilPrompt = 3;
  configuration.usesUntilPrompt = 10;
  configuration.significantEventsUntilPrompt = 30;
  configuration.daysBeforeReminding = 7;
  configuration.promptAtLaunch = false;
  std::weak_ptr<bool> alive = alive_;
  RatingPrompt& prompt = RatingPrompt::sharedInstance();
  prompt.configure(configuration, [this, alive](RatingPrompt::Event) {
    if (auto a = alive.lock(); a && *a) ratingPromptEvent(RatingEvent::DidPrompt);
  });
  NotificationCenter::defaultCenter().addObserver(
      RatingPrompt::kDidPromptNotification, this,
      [this](const Notification&) { handlePromptForRating(); });
  if (configuration.storeIdentifier) services_.emplace_back("ratingPrompt");
  prompt.appLaunched();
}

void ZentrelAppDelegate::setupNavigationBarLook() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  ui::InterfaceOrientation orientation = ui::Screen::mainScreen().orientation();
  navBarHeight_.reset();
  navBarColor_.reset();
  if (theme->ios7StyleTheme) {
    navBarImage_ = colorSwatchImage(theme->navigationBarColor, ui::Size{10, 10});
    return;
  }
  navBarColor_ = ui::Color::blackColor();
  if (!isPortrait(orientation)) {
    navBarHeight_ = 44;
    navBarImage_ = theme->navigationBarImageLandscape;
    return;
  }
  navBarImage_ = theme->navigationBarImage;
  if (!navBarImage_) return;
  if (theme->name == "Blue Sea" || theme->name == "White") {
    navBarImage_ = navBarImage_->withCapInsets(ui::EdgeInsets{});  // stretched whole
  } else if (!ApplicationTheme::isIphoneX()) {
    // The other images reach up under the status bar: 20 points taller.
    navBarImage_ = imageWithInsets(ui::Rect(0, 20, 0, 0), navBarImage_);
  }
}

void ZentrelAppDelegate::addObservers() {
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.addObserver(kThemeUpdatedNotification, this,
                     [this](const Notification&) { updateTheme(); });
  center.addObserver(kLogAddedNotification, this,
                     [this](const Notification&) { sendUpdateMessageToWatch(); });
  center.addObserver(kLiveActivityButtonNotStoredNotification, this,
                     [this](const Notification& n) {
                       liveButtonFailure = LogService::writeFailure(n.userInfo["busy"].asBool());
                       // Pressed while the application was away and told when it is back; told at
                       // once when it is already in front.
                       if (ui::Application::sharedApplication().applicationState() ==
                               ui::ApplicationState::Active &&
                           !ui::LockScreen::isLocked() && !isPasscodeScreenShown())
                         tellLiveButtonFailure();
                     });
}

void ZentrelAppDelegate::tellLiveButtonFailure() {
  if (!liveButtonFailure || !tabBarController) return;
  const Error failure = *liveButtonFailure;
  liveButtonFailure.reset();
  presentError(failure);
}

void ZentrelAppDelegate::didRegisterUserNotificationSettings(ui::Application&) {
  // The permission was granted; remote (silent) pushes come next.
  didRegisterForRemoteNotificationsWithDeviceToken("");
}

void ZentrelAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::string&) {
  remoteRegistered_ = true;
  ZLOG_INFO("Registered for remote notifications");
}

// --- Lifecycle ----------------------------------------------------------------------------------

void ZentrelAppDelegate::applicationWillResignActive(ui::Application&) { updateBadge(); }

void ZentrelAppDelegate::applicationDidEnterBackground(ui::Application&) {
  updateBadge();
  scheduleRemindMeNotifications();
  SyncService::sharedInstance().resetSyncOnStart();
}

void ZentrelAppDelegate::applicationWillEnterForeground(ui::Application&) { updateBadge(); }

void ZentrelAppDelegate::applicationWillTerminate(ui::Application& app) {
  // Writes still running in the background (a bulk delete, a copy) finish before the process
  // goes, and so does what they hand back to the main queue.
  DispatchQueue::global().waitUntilIdle();
  app.runUntilIdle();
  updateBadge();
}

void ZentrelAppDelegate::applicationDidBecomeActive(ui::Application&) {
  cancelRemindMeNotifications();

  // Take the extensions' flag before acting on it: a write that comes after the removal raises it
  // again and is picked up next time instead of being lost.
  if (Ref<UserDefaults> group = UserDefaults::initWithSuiteName(Home::kAppGroup)) {
    group->synchronize();
    if (!group->objectForKey(kWidgetUpdatedActivityKey).isNull()) {
      group->removeObjectForKey(kWidgetUpdatedActivityKey);
      group->synchronize();
      LogService::sharedInstance().cleanCache();
      NotificationCenter::defaultCenter().post(kLogAddedNotification);
    }
  }

  SyncService& sync = SyncService::sharedInstance();
  if (sync.syncNeeded()) sync.scheduleSyncOnStart();

  if (passcodeLock.isPasscodeRequired()) {
    showPasscodeScreen();
  } else {
    tellLiveButtonFailure();
    askAboutReceivedFile();
  }
  NotificationCenter::defaultCenter().post(kActivityAlertNotification);
}

void ZentrelAppDelegate::showPasscodeScreen() {
  std::weak_ptr<bool> alive = alive_;
  DispatchQueue::main().async([this, alive] {
    if (auto a = alive.lock(); !a || !*a) return;
    // One lock screen at a time: activations while it is up ask for no second one.
    if (!tabBarController || isPasscodeScreenShown()) return;
    Ref<ui::ViewController> entry = passcodeLock.entryScreen([this, alive] {
      if (auto a = alive.lock(); !a || !*a) return;
      // The entry screen reports before it goes. A restore question presented now would sit on
      // the lock screen and leave with it, so it waits for the screen to be gone.
      if (!isPasscodeScreenShown()) {
        didPasscodeEnteredCorrectly();
        return;
      }
      DispatchQueue::main().async([this, alive] {
        if (auto a = alive.lock(); a && *a) didPasscodeEnteredCorrectly();
      });
    });
    if (!entry) return;
    auto nav = std::make_shared<ui::NavigationController>(entry);
    nav->modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
    nav->modalInPresentation = true;  // only the right passcode takes the lock screen away
    tabBarController->presentViewController(nav, false);
    passcodeScreen_ = nav;
  });
}

bool ZentrelAppDelegate::isPasscodeScreenShown() const {
  Ref<ui::ViewController> screen = passcodeScreen_.lock();
  return screen && screen->presentingViewController() != nullptr;
}

void ZentrelAppDelegate::didPasscodeEnteredCorrectly() {
  tellLiveButtonFailure();
  askAboutReceivedFile();
}

void ZentrelAppDelegate::applicationDidReceiveMemoryWarning(ui::Application&) {
  ZLOG_WARN("DidReceiveMemoryWarning");
  ImageManager::sharedInstance().clearCache();
  ImageManager::sharedInstance().clearCommonCache();
  LogService::sharedInstance().cleanCache();
  CategoryService::sharedInstance().cleanCache();
}

void ZentrelAppDelegate::didReceiveLocalNotification(ui::Application& app,
                                                     const ui::LocalNotification& n) {
  if (app.applicationState() != ui::ApplicationState::Active) {
    // The person opened a reminder: show the Activities tab at its root.
    if (n.userInfo["type"].asString() != kRemindMeType || !tabBarController ||
        !activityNavigationController)
      return;
    Ref<ui::ViewController> selected = tabBarController->selectedViewController();
    if (selected == activityNavigationController) return;
    if (auto* nav = dynamic_cast<ui::NavigationController*>(selected.get()))
      nav->popToRootViewControllerAnimated(false);
    tabBarController->setSelectedViewController(activityNavigationController);
    return;
  }
  NotificationCenter::defaultCenter().post(kActivityAlertNotification);
  presentAlert("", n.alertBody, {LocalizedString("Close")}, 0);
  playSound(n.soundName);
}

void ZentrelAppDelegate::playSound(const std::string& soundName) {
  // Only the application's own alarm files, by their last path component: a name from a synced
  // goal never reaches the file system.
  std::string file = soundName.substr(soundName.find_last_of('/') + 1);
  bool known = std::any_of(std::begin(kKnownSounds), std::end(kKnownSounds),
                           [&](const char* s) { return file == s; });
  sounds_.push_back(known ? file : kDefaultSound);
}

void ZentrelAppDelegate::didReceiveRemoteNotification(
    const Value& payload, const std::function<void(FetchResult)>& completion) {
  ZLOG_INFO("Received remote notification");
  bool cloud = payload.isDictionary() && !payload["ck"].isNull();
  if (cloud) {
    LogService::sharedInstance().cleanCache();
    if (bridge.reloadAllWidgets) bridge.reloadAllWidgets();
    updateBadge();
    if (bridge.sendUpdateMessageToWatch) bridge.sendUpdateMessageToWatch();
  }
  if (completion) completion(cloud ? FetchResult::NewData : FetchResult::NoData);
}

void ZentrelAppDelegate::ratingPromptEvent(RatingEvent event) {
  const char* name = nullptr;
  switch (event) {
    case RatingEvent::DidPrompt:
      name = "DidPromptForRating";
      break;
    case RatingEvent::DidAttemptToRate:
      name = "DidAttemptToRateApp";
      break;
    case RatingEvent::DidDeclineToRate:
      name = "DidDeclineToRateApp";
      break;
    case RatingEvent::DidRequestReminder:
      name = "DidRequestReminderToRateApp";
      break;
    case RatingEvent::DidOpenStore:
      name = "DidOpenAppStore";
      break;
    case RatingEvent::StoreUnreachable:
    case RatingEvent::NewVersionDetected:
      return;
  }
  UsageAnalytics::second().track(name);
}

void ZentrelAppDelegate::handlePromptForRating() {
  UsageAnalytics::first().track("ratingConditionsHaveBeenMet");
}

// --- Operations ---------------------------------------------------------------------------------

void ZentrelAppDelegate::updateBadge() {
  ui::Application::sharedApplication().applicationIconBadgeNumber =
      LogService::sharedInstance().numberOfRunningActivities();
}

void ZentrelAppDelegate::scheduleRemindMeNotifications() {
  // Reminders from an earlier call (or from the watch session while inactive) go first, so each
  // reminder time fires once.
  cancelRemindMeNotifications();
  ZLOG_INFO("Started schedule remind me");
  std::vector<Date> dates = NotifyService::sharedInstance().notifyHours();
  std::vector<Ref<TimeLog>> running;
  for (const auto& log : LogService::sharedInstance().currentActivities())
    if (log->state == ActivityState::kRunning) running.push_back(log);

  std::string body = LocalizedString("What are you doing now?");
  std::string action = LocalizedString("Start");
  if (!running.empty()) {
    Ref<LogCategory> type = running.front()->category();
    std::string name = type && type->name ? *type->name : "";
    std::string format = LocalizedString("What are you doing now? Now running: %@");
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, name);
    body = format;
    action = LocalizedString("Change");
  }
  ui::Application& app = ui::Application::sharedApplication();
  int index = 0;
  for (Date date : dates) {
    // The system keeps the reminder among the application's pending requests too, where the
    // Today widget takes the reminders over while it is on screen (another process).
    NotificationRequest request;
    request.identifier = "notify-" + std::to_string(index++) + "-" +
                         std::to_string(static_cast<int64_t>(date.timeIntervalSince1970()));
    request.body = body;
    request.userInfo = Value(Value::Dictionary{{"type", Value(kRemindMeType)}});
    request.defaultSound = true;
    request.trigger = DateExtension::dayTimeComponent(date);
    UserNotificationCenter::currentNotificationCenter().addNotificationRequest(request);
    ui::LocalNotification n;
    n.fireDate = date;
    n.soundName = kDefaultSound;
    n.alertBody = body;
    n.alertAction = action;
    n.userInfo = Value(Value::Dictionary{{"type", Value(kRemindMeType)}});
    app.scheduleLocalNotification(n);
  }
  ZLOG_INFO("Number of remind notifications: {}", dates.size());
}

void ZentrelAppDelegate::cancelRemindMeNotifications() {
  ZLOG_INFO("Started cancel remind me");
  ui::Application& app = ui::Application::sharedApplication();
  for (const auto& n : app.scheduledLocalNotifications())
    if (n.userInfo["type"].asString().find(kRemindMeType) != std::string::npos)
      app.cancelLocalNotification(n);
  UserNotificationCenter& center = UserNotificationCenter::currentNotificationCenter();
  std::vector<std::string> pending;
  for (const auto& r : center.pendingRequests())
    if (r.userInfo["type"].asString().find(kRemindMeType) != std::string::npos)
      pending.push_back(r.identifier);
  if (!pending.empty()) center.removePendingNotificationRequestsWithIdentifiers(pending);
  ZLOG_INFO("Finished cancel remind me");
}

void ZentrelAppDelegate::enableGroupsIfNecessary() {
  UserService& users = UserService::sharedInstance();
  Ref<User> user = users.user();
  if (user->groupsEnabled) return;
  auto categories = CategoryService::sharedInstance().categories();
  bool hasGroup = std::any_of(categories.begin(), categories.end(), [](const auto& c) {
    return c && c->kind() == ModelKind::CategoryGroup;
  });
  if (!hasGroup) return;
  user->groupsEnabled = true;
  users.updateUser(user);
}

void ZentrelAppDelegate::createBackup() {
  if (ui::Application::sharedApplication().applicationState() != ui::ApplicationState::Active)
    return;
  BackupService::sharedInstance().createAutoBackupIfNeeded();
}

void ZentrelAppDelegate::updateTheme() { initTabBarImages(); }

void ZentrelAppDelegate::sendUpdateMessageToWatch() {
  // Nothing: the watch session keeps the watch up to date by itself.
}

// --- Alerts -------------------------------------------------------------------------------------

void ZentrelAppDelegate::presentAlert(const std::string& title, const std::string& message,
                                      const std::vector<std::string>& buttons, int cancelIndex,
                                      std::function<void(int index)> handler) {
  if (!tabBarController || !window || !window->isVisible()) {
    AlertRecorder::sharedInstance().record(RecordedAlert{title, message, buttons, cancelIndex});
    return;
  }
  auto alert = ui::AlertController::alertControllerWithTitle(title, message,
                                                             ui::AlertControllerStyle::Alert);
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto style =
        int(i) == cancelIndex ? ui::AlertActionStyle::Cancel : ui::AlertActionStyle::Default;
    alert->addAction(
        ui::AlertAction::actionWithTitle(buttons[i], style, [handler, i](ui::AlertAction&) {
          if (handler) handler(int(i));
        }));
  }
  tabBarController->presentViewController(alert, true);
}

void ZentrelAppDelegate::presentError(const Error& error) {
  presentAlert(error.description, error.failureReason, {LocalizedString("Close")}, 0);
}
