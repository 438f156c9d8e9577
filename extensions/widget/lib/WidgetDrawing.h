// The widget host's drawing of the home-screen widget (small 170 x 170, medium 364 x 170 points)
// and of the Live Activity on the lock screen (364 x 96, as tall as its rows), at the screen's scale, in the light or
// dark scheme: icon and name, timers at `now`, the round pause and stop buttons. What is drawn
// comes from the views' own models; this only paints them.
#pragma once
#include "extensions/widget/lib/ActivitiesWidgetEntryView.h"
#include "extensions/widget/lib/LockScreenLiveActivityView.h"
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <utility>
#include <vector>

// `scale` is pixels per point; 0 is the screen's.
Ref<ui::Image> drawWidgetEntry(const ActivitiesWidgetEntryView& view, ColorScheme scheme, Date now,
                               double scale = 0);
// The widget's size in points, and where its buttons are drawn (the medium family has them).
ui::Size widgetEntrySize(const ActivitiesWidgetEntryView& view);
std::vector<std::pair<WidgetButton, ui::Rect>> widgetEntryButtons(
    const ActivitiesWidgetEntryView& view);
Ref<ui::Image> drawLockScreenLiveActivity(const LockScreenLiveActivityView& view, Date now);
// The Live Activity's size, and where its round buttons are drawn (in the view's order).
constexpr ui::Size kLockScreenLiveActivitySize{364, 96};
std::vector<ui::Rect> lockScreenLiveActivityButtonFrames(const LockScreenLiveActivityView& view);
