// A date text of the widgets that advances by itself: the time elapsed since a reference date
// (timer or relative style) or the reference's time of day. The host redraws it; the extension
// never updates it. Holds its text style so tests can read what would be drawn. Value type.
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

class TimerText {
 public:
  enum class Style { Timer, Relative, Time };

  // The counting style of this system: relative on 16.0 only, the timer style otherwise.
  static Style countingStyle();

  TimerText(Date reference, Style style, std::string textStyle, double minimumScaleFactor = 1.0)
      : reference(reference),
        style(style),
        textStyle(std::move(textStyle)),
        minimumScaleFactor(minimumScaleFactor) {}

  // What the text shows at `now`: "M:SS" or "H:MM:SS" for the timer style, "1 hr, 5 min" for the
  // relative style, the short time of day for the time style. Elapsed time before the reference
  // shows as zero, and the text stands still before `heldUntil` (a running stretch whose start is
  // still to come counts nothing until then).
  std::string text(Date now) const;

  Date reference;
  Style style;
  std::string textStyle;  // "largeTitle", "subheadline", "system 44 semibold", ...
  double minimumScaleFactor;
  std::optional<Date> heldUntil;
};
