// Fixture of the bridge tests: the application's data layer on a fresh "database.sqlite" in the
// app-group container (types built per case), plus helpers to set the app-group settings the
// application mirrors for the extensions and to read rows as the extensions wrote them.
#pragma once
#include <string>

#include "bridge/WidgetManager.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/services/ServiceTestSupport.h"

class BridgeTest : public ServiceTest {
 protected:
  static Ref<UserDefaults> group() { return UserDefaults::initWithSuiteName(Home::kAppGroup); }
  static void setGroup(const std::string& key, const Value& value) {
    group()->setObject(value, key);
  }
  static bool flagRaised() { return group()->boolForKey("widgetUpdatedActivity"); }
  static void clearFlag() { group()->removeObjectForKey("widgetUpdatedActivity"); }

  // A new manager, as each extension object makes one.
  static WidgetManager manager() { return WidgetManager(WidgetManager::defaultDatabasePath()); }

  Ref<WidgetActivity> open(const std::string& guid) {
    for (const auto& a : manager().findActivities())
      if (a->guid == guid) return a;
    return nullptr;
  }
};
