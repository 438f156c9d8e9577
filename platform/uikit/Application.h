// The application object: its state (active, inactive, background), the delegate, the key window,
// the icon badge, scheduled local notifications, and the URLs it asked the system to open.
// The person's and the system's verbs (launch, go to the background, come back, receive a URL,
// let time pass) call the delegate in the platform's order and post the matching notifications.
// The delegate is owned. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/ApplicationDelegate.h"
#include "platform/uikit/LocalNotification.h"

namespace ui {

class Window;

enum class ApplicationState { Active, Inactive, Background };

class Application {
 public:
  static Application& sharedApplication();

  Ref<ApplicationDelegate> delegate;
  ApplicationState applicationState() const { return state_; }

  Window* keyWindow() const { return keyWindow_; }
  void setKeyWindow(Window* w) { keyWindow_ = w; }

  long applicationIconBadgeNumber = 0;
  bool idleTimerDisabled = false;
  bool networkActivityIndicatorVisible = false;

  // Outgoing URLs: recorded; canOpenURL answers for web, mail and telephone links and for the
  // schemes registered as installed.
  bool canOpenURL(const std::string& url) const;
  void registerInstalledScheme(const std::string& scheme) { installedSchemes_.insert(scheme); }
  bool openURL(const std::string& url, std::function<void(bool)> completion = nullptr);
  const std::vector<std::string>& openedURLs() const { return opened_; }

  // The alternate icon the home screen shows (nothing: the primary icon, named "AppIcon"). The
  // system keeps the choice beside the application's data, so it outlives the process; false
  // when it cannot be stored.
  std::optional<std::string> alternateIconName() const;
  bool setAlternateIconName(const std::optional<std::string>& name);

  // Local notifications.
  void scheduleLocalNotification(const LocalNotification& n);
  void presentLocalNotificationNow(const LocalNotification& n);
  std::vector<LocalNotification> scheduledLocalNotifications() const { return scheduled_; }
  void cancelLocalNotification(const LocalNotification& n);
  void cancelAllLocalNotifications() { scheduled_.clear(); }
  // Notifications that were due and delivered (or shown to the person while in the background).
  const std::vector<LocalNotification>& deliveredLocalNotifications() const { return delivered_; }
  bool registeredForNotifications = false;
  // Those delivered while the application was not in front: the person sees them in the
  // notification centre and on the lock screen until opening one. Oldest first.
  const std::vector<LocalNotification>& notificationCentre() const { return centre_; }
  // The person opens one of them: it leaves the centre, the application comes to the front and
  // is told of it while still inactive, then becomes active, as the platform does. False (and
  // nothing happens) when there is no such notification.
  bool openNotification(size_t index);

  // Background tasks: identifiers handed out and ended.
  long beginBackgroundTask(std::function<void()> expiration = nullptr);
  void endBackgroundTask(long identifier);
  size_t activeBackgroundTasks() const { return tasks_.size(); }

  // Verbs.
  bool launch(const Value& options = Value());
  void resignActive();     // e.g. a call or the control centre: active -> inactive
  void becomeActive();     // inactive -> active
  void enterBackground();  // resigns, then goes to the background
  void enterForeground();  // background -> inactive -> active
  void terminate();
  void receiveMemoryWarning();
  // A URL handed to the application from outside.
  bool receiveURL(const std::string& url, const Value& options = Value());
  // A URL another application hands over (a file shared from it, say): the person was in that
  // application, so this one goes to the background first, then comes to the front and gets the
  // URL between the foreground notice and becoming active, as the system delivers it.
  bool receiveURLFromOtherApplication(const std::string& url, const Value& options = Value());
  // Delivers the local notifications due by Clock::now().
  void deliverDueNotifications();
  // Runs the main loop until idle and delivers due notifications.
  void runUntilIdle();
  // Lets `seconds` pass on the clock, then runs the loop.
  void advanceTime(double seconds);

 private:
  Application() = default;
  void post(const char* name);
  // Background -> inactive; the caller then becomes active.
  void willEnterForeground();

  ApplicationState state_ = ApplicationState::Inactive;
  Window* keyWindow_ = nullptr;
  std::set<std::string> installedSchemes_;
  std::vector<std::string> opened_;
  std::vector<LocalNotification> scheduled_, delivered_, centre_;
  std::vector<std::pair<long, std::function<void()>>> tasks_;
  long nextTask_ = 1;
};

}  // namespace ui
