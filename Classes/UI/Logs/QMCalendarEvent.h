// One tracked interval as the calendar shows it: its start and end (clipped to the shown day when
// the day column builds its tiles), the type's name and colour, and the interval itself, handed
// back when the tile is tapped. Made anew on every reload of the calendar. Main thread only.
#pragma once
#include <optional>
#include <string>

#include "Classes/Model/TimeInterval.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/Color.h"

class QMCalendarEvent {
 public:
  std::optional<Date> start;
  std::optional<Date> end;  // absent: the event never ends (for the overlap test)
  std::string title;
  ui::Color color = ui::Color::blackColor();
  Ref<TimeInterval> timeInterval;
};
