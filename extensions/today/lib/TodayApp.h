// The Today widget process's own object: installs the loggers once (rolling files in
// "applog-widget" of the app-group container, three files of a day at most, and the console) and
// makes a new database manager for each widget controller. Made once per process.
// Main thread (creation is thread-safe); forgotten on a SharedInstances reset.
#pragma once
#include <memory>
#include <string>

#include "bridge/WidgetManager.h"
#include "platform/foundation/LogFileManager.h"

class TodayApp {
 public:
  static TodayApp& sharedInstance();

  // Loggers on the first call; a new WidgetManager on every call.
  void initLogger();
  // "database.sqlite" in the app-group container; "" without a container.
  std::string dbPath() const;

  std::shared_ptr<LogFileManager> logFileManager;
  std::shared_ptr<WidgetManager> widgetManager;

 private:
  TodayApp() = default;
};
