// The shell's clock is this machine's, in its zone: scripts that need an activity at a given hour
// wait until then.
#pragma once

#include <ctime>
#include <string>

// Seconds from now to a minute past the next `hour` o'clock on this machine's clock and zone.
inline long secondsTo(int hour) {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  long since = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
  return (hour * 3600L - since + 86400L) % 86400L + 60;
}

// Seconds from now to a minute past the next midnight that begins a `weekday` (0 Sunday to 6
// Saturday) on this machine's clock and zone.
inline long secondsToWeekday(int weekday) {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  const int dayAfter = (local.tm_wday + 1) % 7;
  return secondsTo(0) + ((weekday - dayAfter + 7) % 7) * 86400L;
}

// A script that lets up to `seconds` pass (`wait`) and then reads the day it tracked in (History's
// day view) must not cross a midnight on the way, or it reads the next day, which holds nothing:
// late in the evening, the wait that first takes it just past midnight; else nothing.
inline std::string pastMidnightIfWithin(long seconds) {
  const long toMidnight = secondsTo(0);
  return toMidnight < seconds + 3600 ? "wait " + std::to_string(toMidnight) + "\n" : "";
}
