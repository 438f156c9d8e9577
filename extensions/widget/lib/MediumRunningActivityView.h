// The medium home-screen widget: the type's icon and name, the timers as in the small widget,
// and the pause (only while the application allows pauses: app-group "pauseEnabled", absent
// counts as allowed) and stop buttons. Without an activity only the "complication.no_running"
// text. "pauseEnabled" is read when the view is built.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "extensions/widget/lib/TimerText.h"
#include "extensions/widget/lib/WidgetButton.h"
#include "extensions/widget/lib/WidgetContent.h"
#include "extensions/widget/lib/WidgetEnvironment.h"

class MediumRunningActivityView {
 public:
  MediumRunningActivityView(std::optional<WidgetContent> model, ColorScheme colorScheme);

  ColorScheme colorScheme;
  std::optional<WidgetContent> model;

  std::optional<std::string> message() const;
  // The main timer (system font 44, semibold), then the total when `duration` is not 0.
  std::vector<TimerText> timers() const;
  // Pause (when allowed) then stop; none without an activity.
  const std::vector<WidgetButton>& buttons() const { return buttons_; }

  std::string render(Date now) const;

 private:
  std::vector<WidgetButton> buttons_;
};
