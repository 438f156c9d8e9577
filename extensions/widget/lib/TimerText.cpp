/*
 * Picks the counting style from the system version and formats a date text for a given moment, as
 * whole seconds elapsed or a time of day.
 */
#include "extensions/widget/lib/TimerText.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "extensions/widget/lib/SystemVersion.h"
#include "platform/foundation/DateFormatter.h"

TimerText::Style TimerText::countingStyle() {
  const bool is16_0 = SystemVersion::atLeast(16, 0) && !SystemVersion::atLeast(16, 1);
  return is16_0 ? Style::Relative : Style::Timer;
}

std::string TimerText::text(Date now) const {
  if (style == Style::Time)
    return DateFormatter::localizedStringFromDate(reference, DateFormatterStyle::None,
                                                  DateFormatterStyle::Short);
  // A moment before heldUntil counts as heldUntil, which keeps the text still until then.
  const Date counted = heldUntil ? std::max(now, *heldUntil) : now;
  const auto elapsed =
      static_cast<int64_t>(std::max(0.0, std::floor(counted.timeIntervalSinceDate(reference))));
  // 3725 seconds split into 1, 2 and 5: "1:02:05" as a timer, "1 hr, 2 min" as relative.
  const int64_t h = elapsed / 3600, m = elapsed % 3600 / 60, s = elapsed % 60;
  if (style == Style::Timer)
    return h > 0 ? fmt::format("{}:{:02}:{:02}", h, m, s) : fmt::format("{}:{:02}", m, s);
  if (h > 0) return fmt::format("{} hr, {} min", h, m);
  if (m > 0) return fmt::format("{} min, {} sec", m, s);
  return fmt::format("{} sec", s);
}
