// What the application tells its delegate: launch, state changes, incoming URLs and local
// notifications. Every operation has a do-nothing default.
#pragma once
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/LocalNotification.h"

namespace ui {

class Application;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunchingWithOptions(Application&, const Value& launchOptions) {
    (void)launchOptions;
    return true;
  }
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  virtual void applicationDidReceiveMemoryWarning(Application&) {}
  // A URL handed to the application (a link tapped elsewhere, a file opened in it); `options`
  // is a dictionary (for example "sourceApplication").
  virtual bool openURL(Application&, const std::string& url, const Value& options) {
    (void)url;
    (void)options;
    return false;
  }
  virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}
};

}  // namespace ui
