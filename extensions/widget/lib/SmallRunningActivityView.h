// The small home-screen widget: the type's icon and name, the running stretch's timer and, when
// earlier stretches exist, the activity's total; no buttons. Without an activity only the
// "complication.no_running" text, unpadded and unclipped. Built anew for every entry; holds no
// state beyond its model.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "extensions/widget/lib/TimerText.h"
#include "extensions/widget/lib/WidgetContent.h"

class SmallRunningActivityView {
 public:
  explicit SmallRunningActivityView(std::optional<WidgetContent> model);

  std::optional<WidgetContent> model;

  // The localised no-activity text; absent when an activity is shown.
  std::optional<std::string> message() const;
  // The main timer from `start`, then the total from `start` - `duration` when that is not 0.
  std::vector<TimerText> timers() const;
  // Default padding and a rounded clip of radius 6 surround the activity, never the message.
  bool padded() const { return model.has_value(); }
  double clipCornerRadius() const { return model ? 6 : 0; }

  // The view as text lines.
  std::string render(Date now) const;
};
