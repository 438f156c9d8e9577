// The few look-ups that records make into the services, behind hooks so that the records do not
// depend on the service layer:
//   - categoryByGUID: TimeLog::category() asks the activity-type service for its type;
//   - storedLogByGUID: TimeLog::merge asks the activity service for this device's stored log.
//     It must be side-effect free: it returns the stored object as it is (deleted flag included)
//     and never writes, because merging runs on the sync queue and only decides.
//   - firstDayOfWeek: the settings' first day of the week (1 Sunday ... 7 Saturday) for weeks.
//   - themeIsBlackNew: whether the current theme is the "black" one (colour of "unlogged").
//
// The services install forwarding hooks once when they are created (the hooks are wiring, not
// state, so SharedInstances::resetAll() leaves them in place). Unset hooks answer empty, 2
// (Monday, the settings' default) and false. Tests that install fakes call reset() afterwards.
// Install hooks before other threads use the records.
#pragma once
#include <functional>
#include <string>

#include "platform/foundation/Ref.h"

class LogCategory;
class TimeLog;

class ModelLookup {
 public:
  using CategoryByGuid = std::function<Ref<LogCategory>(const std::string& guid)>;
  using StoredLogByGuid = std::function<Ref<TimeLog>(const std::string& guid)>;
  using FirstDayOfWeek = std::function<int()>;
  using ThemeIsBlackNew = std::function<bool()>;

  static void setCategoryByGuid(CategoryByGuid hook);
  static void setStoredLogByGuid(StoredLogByGuid hook);
  static void setFirstDayOfWeek(FirstDayOfWeek hook);
  static void setThemeIsBlackNew(ThemeIsBlackNew hook);
  static void reset();  // removes every hook

  static Ref<LogCategory> categoryByGUID(const std::string& guid);
  static Ref<TimeLog> storedLogByGUID(const std::string& guid);
  static int firstDayOfWeek();
  static bool themeIsBlackNew();
};
