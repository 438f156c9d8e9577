// What an hour row of the reminder grid reports: a day of its hour turned on or off.
#pragma once

class SelectHoursCellDelegate {
 public:
  virtual ~SelectHoursCellDelegate() = default;
  // day: 0 Monday ... 6 Sunday; hour: 0 ... 23.
  virtual void didSelectDay(int day, int hour, bool include) = 0;
};
