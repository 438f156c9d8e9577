// The Live Activity presentation for ActivityAttribute: the lock-screen view and the four Dynamic
// Island presentations, all drawn from the content state. Buttons run StopActivityLiveIntent from
// iOS 17 and are "zentrel:///widget?type=live_activity&..." links before. The widget's own manager
// serves only the icon look-ups; a custom icon whose file is missing shows "cat_1.png".
// Made by the widget host; keeps no state beyond its manager.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bridge/ActivityAttribute.h"
#include "bridge/WidgetManager.h"
#include "extensions/widget/lib/LockScreenLiveActivityView.h"

// The Dynamic Island's presentations of one state. Value type.
struct DynamicIslandPresentation {
  // Expanded: the timer (leading), the buttons at 50 points (trailing, no light artwork), the
  // icon at 16 points and the name (bottom); there is no centre region.
  TimerText expandedTimer{Date(), TimerText::Style::Timer, "title bold", 0.7};
  std::vector<WidgetButton> expandedButtons;
  Ref<ui::Image> bottomIcon;
  std::string bottomName;
  // Compact: icon at 20 points and the name (leading), the timer (trailing).
  Ref<ui::Image> compactIcon;
  std::string compactName;
  TimerText compactTimer{Date(), TimerText::Style::Timer, "", 1.0};
  // Minimal: the icon at 20 points.
  Ref<ui::Image> minimalIcon;

  std::string render(Date now) const;
};

class LiveActivityWidget {
 public:
  LiveActivityWidget();

  LockScreenLiveActivityView lockScreen(const ActivityAttribute::ContentState& state,
                                        ColorScheme colorScheme) const;
  DynamicIslandPresentation dynamicIsland(const ActivityAttribute::ContentState& state) const;

  // The state's icon tinted with its colour; "cat_1.png" tinted when no image can be made.
  static Ref<ui::Image> typeIcon(WidgetManager& manager,
                                 const ActivityAttribute::ContentState& state);
  // Pause (when allowed) and stop buttons for the state, with the given artwork and size.
  static std::vector<WidgetButton> buttons(WidgetManager& manager,
                                           const ActivityAttribute::ContentState& state,
                                           const std::string& pauseImage, double size);

  std::shared_ptr<WidgetManager> activityManager;
};
