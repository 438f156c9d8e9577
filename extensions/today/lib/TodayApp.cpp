/*
 * Keeps one object per process that holds the widget's log files and its current database manager,
 * both set up through initLogger().
 */
#include "extensions/today/lib/TodayApp.h"

#include <mutex>

#include "Classes/Service/Utils.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstances.h"

TodayApp& TodayApp::sharedInstance() {
  static TodayApp* app = [] {
    auto* made = new TodayApp();
    SharedInstances::registerReset([made] {
      // A reset drops only the managers, so references to the object stay valid and initLogger()
      // can fill it again.
      made->logFileManager.reset();
      made->widgetManager.reset();
    });
    return made;
  }();
  return *app;
}

void TodayApp::initLogger() {
  if (!logFileManager) {
    const std::string folder = Utils::groupedPathByAppendingFileName("applog-widget");
    logFileManager = Log::addFileLogger(folder, 3, 86400, "dawnpane");
    Log::addConsoleLogger();
  }
  widgetManager = std::make_shared<WidgetManager>(dbPath());
}

std::string TodayApp::dbPath() const { return WidgetManager::defaultDatabasePath(); }
