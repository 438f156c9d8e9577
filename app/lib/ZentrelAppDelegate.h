// The root of the running application. At launch it starts the outside services and the logging,
// asks for notification permission, composes the data layer, builds the window with its tab bar
// and starts the bridge (watch, widgets, Live Activities, cloud subscriptions). Afterwards it
// answers the lifecycle events: it keeps the icon badge and the remind-me notifications in step
// with the activities in progress, picks up what the extensions changed while the application was
// away, guards a received backup behind the passcode, and handles every URL handed to the
// application (commands, widget buttons, backups and icon archives).
//
// It owns no records: the data lives in the services, and changes are announced on the default
// notification centre. The application object owns the delegate. Main thread only, except the
// restore itself (global queue) and the first use of the watch session (global queue).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/AppPasscodeLock.h"
#include "app/lib/ApplicationBridge.h"
#include "app/lib/CustomNavigationController.h"
#include "app/lib/NGTestTabBarController.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"
#include "platform/uikit/ApplicationDelegate.h"

class AppGroupMessageChannel;
class LogFileManager;
namespace ui {
class Image;
class Window;
}  // namespace ui

class ZentrelAppDelegate : public ui::ApplicationDelegate {
 public:
  // The userInfo marker of the application's own reminders.
  static constexpr const char* kRemindMeType = "notify";
  // Raised in the app-group suite by an extension after it wrote to the shared database.
  static constexpr const char* kWidgetUpdatedActivityKey = "widgetUpdatedActivity";
  // The record types whose creation by an extension sends a silent push.
  static constexpr const char* kCloudRecordTypes[] = {"WidgetUpdate", "SiriUpdate"};
  // Alert sounds that may be played, by file name; any other name gets the default sound.
  static constexpr const char* kKnownSounds[] = {"alarm1.aiff", "alarm2.aiff", "alarm3.aiff"};
  static constexpr const char* kDefaultSound = "default";

  enum class FetchResult { NewData, NoData, Failed };
  enum class RatingEvent {
    DidPrompt,
    DidAttemptToRate,
    DidDeclineToRate,
    DidRequestReminder,
    DidOpenStore,
    StoreUnreachable,
    NewVersionDetected
  };

  ZentrelAppDelegate();
  ~ZentrelAppDelegate() override;
  ZentrelAppDelegate(const ZentrelAppDelegate&) = delete;
  ZentrelAppDelegate& operator=(const ZentrelAppDelegate&) = delete;

  // The shared application's delegate when it is this class; null otherwise.
  static ZentrelAppDelegate* shared();

  // --- Properties ---
  Ref<ui::Window> window;
  std::shared_ptr<LogFileManager> defaultLogFileManager;
  Ref<CustomNavigationController> activityNavigationController;
  Ref<CustomNavigationController> logsNavigationController;
  Ref<CustomNavigationController> categoriesNavigationController;
  Ref<CustomNavigationController> goalsNavigationController;  // null when no Goals tab was made
  Ref<CustomNavigationController> moreNavigationController;
  Ref<NGTestTabBarController> tabBarController;
  // The app-group message channel, opened at launch; the watch session sends through it.
  std::shared_ptr<AppGroupMessageChannel> wormHole;
  // A received backup file that waits for the restore question.
  std::optional<std::string> receivedURL;
  // A received backup that could not be taken (too large, unreadable): why, told when the
  // question would have been asked.
  std::optional<Error> receivedRefusal;
  // A Live Activity button's change that could not be stored while the application was away:
  // told when it is next in front.
  std::optional<Error> liveButtonFailure;

  AppPasscodeLock passcodeLock;
  ApplicationBridge bridge;
  // Whether the launch installs the file and console loggers (tests capture logs instead).
  bool installLoggers = true;

  // --- Lifecycle ---
  bool didFinishLaunchingWithOptions(ui::Application& app, const Value& launchOptions) override;
  void applicationDidBecomeActive(ui::Application& app) override;
  void applicationWillResignActive(ui::Application& app) override;
  void applicationDidEnterBackground(ui::Application& app) override;
  void applicationWillEnterForeground(ui::Application& app) override;
  void applicationWillTerminate(ui::Application& app) override;
  void applicationDidReceiveMemoryWarning(ui::Application& app) override;
  void didReceiveLocalNotification(ui::Application& app, const ui::LocalNotification& n) override;
  void didRegisterUserNotificationSettings(ui::Application& app);
  // The token is only acknowledged: it is not logged and goes nowhere.
  void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token);
  // A silent push. A cloud notification (payload key "ck") drops the activity caches and updates
  // widgets, badge and watch; the completion is always called.
  void didReceiveRemoteNotification(const Value& payload,
                                    const std::function<void(FetchResult)>& completion);
  void didPasscodeEnteredCorrectly();
  // Whether the lock screen presented on activation is still up.
  bool isPasscodeScreenShown() const;
  void ratingPromptEvent(RatingEvent event);
  void handlePromptForRating();

  // --- Operations other parts call ---
  void updateBadge();
  // Cancels the earlier reminders first, then schedules one per reminder time.
  void scheduleRemindMeNotifications();
  void cancelRemindMeNotifications();
  void enableGroupsIfNecessary();
  void createBackup();
  void updateTheme();
  void sendUpdateMessageToWatch();

  // --- Tab bar ---
  void initTabBar();
  void initTabBarImages();
  ui::Size sizeOfItem(NGTestTabBarController::Position position) const;

  // --- URLs ---
  bool openURL(ui::Application& app, const std::string& url, const Value& options) override;
  // A command URL "zentrel2://<action>/<name>?<query>": "action" (lower-cased), "name" when a "/"
  // follows the action, and the query's pairs by lower-cased key ("action" and "name" in the
  // query are ignored). The raw text is split first, then each part is decoded once ("+" is a
  // space, then percent escapes). Nothing when the text does not begin with "zentrel2://" or an
  // escape is invalid.
  static std::optional<std::map<std::string, std::string>> parseActionURL(const std::string& text);
  // Asks whether to restore the backup file and restores it.
  void restoreBackupWithURL(std::string url);
  // Tells why the received backup was refused, or asks about the one that waits; nothing when
  // no backup was received.
  void askAboutReceivedFile();
  // Tells that a Live Activity button's change was not stored, once; nothing when none failed.
  void tellLiveButtonFailure();
  bool continueUserActivity();

  // --- What happened, for the shell and the tests ---
  const std::vector<std::string>& startupSteps() const { return steps_; }
  const std::vector<std::string>& startedServices() const { return services_; }
  const std::vector<std::string>& playedSounds() const { return sounds_; }
  bool registeredForRemoteNotifications() const { return remoteRegistered_; }
  // The navigation bars' look chosen at launch.
  Ref<ui::Image> navigationBarBackgroundImage() const { return navBarImage_; }
  std::optional<double> navigationBarHeightConstraint() const { return navBarHeight_; }
  // Black behind the older themes' bar images; none for the flat themes.
  std::optional<ui::Color> navigationBarBackgroundColor() const { return navBarColor_; }

 private:
  void step(const char* name);
  void startOutsideServices();
  void setupLogging();
  void logPendingSteps();
  void setupRatingPrompt();
  void setupNavigationBarLook();
  void addObservers();
  void showPasscodeScreen();
  bool handleFileURL(const std::string& path);
  bool executeCommand(const std::map<std::string, std::string>& command);
  bool handleLegacyPayload(const std::string& raw);
  void exportDatabase();
  void forgetReceivedFile(const std::string& path);
  void finishRestore(const std::string& url, bool ok, const Error& error);
  // An alert from the top screen (or the alert recorder when there is no window yet).
  void presentAlert(const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons, int cancelIndex,
                    std::function<void(int index)> handler = nullptr);
  void presentError(const Error& error);
  void playSound(const std::string& soundName);

  std::vector<std::string> steps_, services_, sounds_;
  size_t stepsLogged_ = 0;  // steps taken before the loggers were there are logged with them
  bool loggingReady_ = false;
  bool remoteRegistered_ = false;
  Ref<ui::Image> navBarImage_;
  std::optional<double> navBarHeight_;
  std::optional<ui::Color> navBarColor_;
  // Received files this process wrote itself (legacy payloads): deleted after the question.
  std::vector<std::string> temporaryFiles_;
  // Outlives nothing: callbacks queued for later check it before touching the delegate.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The lock screen last presented (its navigation controller); the presenter owns it.
  std::weak_ptr<ui::ViewController> passcodeScreen_;
};
