/*
 * Builds a log line from static helpers that keep no state: formatLogMessage joins the time, level
 * word, shortened file name, function, thread and text. The message's line number is not printed.
 */
#include "platform/foundation/LogFormatter.h"

#include <fmt/core.h>

#include <cmath>
#include <ctime>

#include "platform/foundation/TimeZone.h"

std::string LogFormatter::levelWord(int flag) {
  switch (flag) {
    case 1:
      return "ERROR";
    case 2:
      return "WARN";
    case 4:
      return "INFO";
    case 8:
      return "DEBUG";
    default:
      return "VERBOSE";
  }
}

std::string LogFormatter::timestamp(Date date) {
  const double t = date.timeIntervalSince1970();
  const double whole = std::floor(t);
  int millis = static_cast<int>((t - whole) * 1000);
  if (millis > 999) millis = 999;
  // Wall-clock time in the process's default zone (the device's, or the one a test pinned).
  const int offset = TimeZone::defaultTimeZone().secondsFromGMTForDate(date);
  // Shifting the seconds by the zone's offset lets gmtime_r yield local wall-clock fields: with an
  // offset of 3600, 12:00 UTC prints as 13:00.
  std::time_t seconds = static_cast<std::time_t>(whole) + offset;
  std::tm local{};
  gmtime_r(&seconds, &local);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}:{:03}", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     millis);
}

std::string LogFormatter::fileName(std::string_view path) {
  if (auto slash = path.find_last_of('/'); slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
  }
  // Only the last extension goes, so "a/Foo.test.cpp" gives "Foo.test"; a leading dot is kept, or
  // ".profile" would become empty.
  if (auto dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    path = path.substr(0, dot);
  }
  return std::string(path);
}

std::string LogFormatter::formatLogMessage(const LogMessage& m) const {
  return fmt::format("{} [{}][{} {}][{}] {}", timestamp(m.timestamp), levelWord(m.flag),
                     fileName(m.file), m.function, m.threadID, m.message);
}
