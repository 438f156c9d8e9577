// The shell's clock is this machine's, in its zone: scripts that need an activity at a given hour
// wait until then.
#pragma once

#include <ctime>

// Seconds from now to a minute past the next `hour` o'clock on this machine's clock and zone.
inline long secondsTo(int hour) {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  long since = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
  return (hour * 3600L - since + 86400L) % 86400L + 60;
}
