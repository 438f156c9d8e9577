// The remind-me reminders: on or off, the step in minutes, when they apply and the hours-and-days
// grid. Stored as a dictionary in the settings and copied to the app-group suite, where the
// extensions build the same object. Main thread.
#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

enum RemindMeType : int {
  RemindMeTypeAlways = 0,
  RemindMeTypeWhileRunning = 1,
  RemindMeTypeWhileIdle = 2,
};

class NotifySettings {
 public:
  // From a stored dictionary; a value that is not a dictionary counts as none: off, every 30
  // minutes, always, and the hours 8 to 21 on for every day.
  explicit NotifySettings(const Value& dictionary = Value());

  // The grid of the older hours-only form: 24 rows, row r on for all seven days when the list
  // holds the number r + 1.
  static Value buildForOldHours(const Value& hours);

  Value dictionary() const;
  // The step as the settings screen shows it ("Every hour", "Every 2 hours", "Every %d minutes").
  std::string description() const;

  bool enabled = false;
  int minutes = 30;
  int type = RemindMeTypeAlways;
  // 24 rows (hour of day), each 7 boolean numbers, Monday first; kept as stored.
  Value includeHours;
};
