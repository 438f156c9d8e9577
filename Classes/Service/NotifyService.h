// The remind-me schedule: keeps the reminder settings for the process and computes the times at
// which reminders fire during the next day. The application delegate schedules one notification
// per time when it goes to the background; the reminder settings screens read, change in place
// and save the kept object.
//
// Main thread; sharedInstance() may be raced safely. The kept settings are dropped on a
// SharedInstances reset.
#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class NotifySettings;

class NotifyService {
 public:
  // The step used when the stored one is under a minute (a missing value reads 0): the step a new
  // settings object starts with. Keeps every computation finite.
  static constexpr int kFallbackMinutes = 30;
  static constexpr size_t kMaxReminders = 20;
  static constexpr size_t kMaxRemindersOnOldDevice = 10;

  static NotifyService& sharedInstance();

  // Taken from the current settings object on first use, then kept.
  Ref<NotifySettings> notifySettings();
  void setNotifySettings(Ref<NotifySettings> settings);
  // Stores the settings as the current settings object's and saves it (the extensions' copy
  // too). The kept object is not replaced.
  void save(const Ref<NotifySettings>& settings);

  // The reminder times of the next day, ascending.
  std::vector<Date> notifyHours();
  // The schedule for given settings and running count from `now` (the computation behind
  // notifyHours).
  static std::vector<Date> notifyHours(const NotifySettings& settings, int runningActivities,
                                       Date now, bool oldDevice);

  // Whether this device is one of the early generations that get fewer reminders.
  bool isOldDevice();
  static bool isOldDevice(const std::string& machineIdentifier);

 private:
  NotifyService() = default;
  Ref<NotifySettings> settings_;
};
