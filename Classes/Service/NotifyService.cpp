#include "Classes/Service/NotifyService.h"

#include <cctype>
#include <cmath>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/services/Device.h"

NotifyService& NotifyService::sharedInstance() {
  static NotifyService* instance = [] {
    auto* made = new NotifyService();
    SharedInstances::registerReset([made] { made->settings_.reset(); });
    return made;
  }();
  return *instance;
}

Ref<NotifySettings> NotifyService::notifySettings() {
  if (!settings_) {
    Ref<User> user = UserService::sharedInstance().user();
    settings_ =
        user && user->notifySettings ? user->notifySettings : std::make_shared<NotifySettings>();
  }
  return settings_;
}

void NotifyService::setNotifySettings(Ref<NotifySettings> settings) {
  settings_ = std::move(settings);
}

void NotifyService::save(const Ref<NotifySettings>& settings) {
  UserService& users = UserService::sharedInstance();
  Ref<User> user = users.user();
  if (!user) return;
  user->notifySettings = settings;
  users.updateUser(user);
}

std::vector<Date> NotifyService::notifyHours() {
  Ref<NotifySettings> settings = notifySettings();
  if (!settings || !settings->enabled) return {};
  const int running = LogService::sharedInstance().numberOfRunningActivities();
  return notifyHours(*settings, running, Clock::now(), isOldDevice());
}

std::vector<Date> NotifyService::notifyHours(const NotifySettings& settings, int runningActivities,
                                             Date now, bool oldDevice) {
  std::vector<Date> times;
  if (!settings.enabled) return times;
  if (settings.type == RemindMeTypeWhileRunning && runningActivities == 0) return times;
  if (settings.type == RemindMeTypeWhileIdle && runningActivities > 0) return times;

  const int minutes = settings.minutes < 1 ? kFallbackMinutes : settings.minutes;
  const int64_t step = static_cast<int64_t>(minutes) * 60;
  // The window is one calendar day (23 or 25 hours across a clock change), a whole number of
  // seconds. Times are compared as whole offsets from now: the calendar's millisecond arithmetic
  // must not let the time exactly one day ahead slip inside the window.
  const int64_t window = static_cast<int64_t>(
      std::llround(DateExtension::dateByAddingDays(now, 1).timeIntervalSinceDate(now)));
  const size_t cap = oldDevice ? kMaxRemindersOnOldDevice : kMaxReminders;
  const Value& grid = settings.includeHours;

  for (int64_t offset = step; offset < window && times.size() < cap; offset += step) {
    const Date t = now.dateByAddingTimeInterval(static_cast<double>(offset));
    const DateComponents c = DateExtension::weekdayTimeComponents(t);
    if (!c.weekday || !c.hour) continue;
    // The grid's columns run Monday to Sunday; the calendar numbers Sunday 1 ... Saturday 7.
    const long column = *c.weekday == 1 ? 6 : *c.weekday - 2;
    const long row = *c.hour;
    if (!grid.isArray() || row < 0 || static_cast<size_t>(row) >= grid.size()) continue;
    const Value& cells = grid[static_cast<size_t>(row)];
    if (!cells.isArray() || column < 0 || static_cast<size_t>(column) >= cells.size()) continue;
    if (cells[static_cast<size_t>(column)].asBool()) times.push_back(t);
  }
  return times;
}

bool NotifyService::isOldDevice() { return isOldDevice(Device::machineIdentifier()); }

bool NotifyService::isOldDevice(const std::string& machineIdentifier) {
  // "iPhone3,1": the family is all but the last three characters, the generation the first of
  // them. Identifiers too short to split are no phone's.
  if (machineIdentifier.size() < 3) return false;
  std::string family = machineIdentifier.substr(0, machineIdentifier.size() - 3);
  for (char& ch : family) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const char first = machineIdentifier[machineIdentifier.size() - 3];
  // Read as an integer, a character that is no digit counts 0.
  const int generation = std::isdigit(static_cast<unsigned char>(first)) ? first - '0' : 0;
  if (family == "iphone" || family == "ipod") return generation < 4;
  if (family == "ipad") return generation < 3;
  return false;
}
