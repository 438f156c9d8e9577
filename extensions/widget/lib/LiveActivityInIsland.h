// The Live Activity's Dynamic Island presentations as the island shows them: the host's
// pictures of the compact sides, the minimal and the expanded presentation, white on the
// island's black and laid out in the interface language's direction, each as large as what it
// shows within the room the island gives (a compact side ends its text with "…" where the room
// ends). The expanded presentation's pause and stop buttons are pressable over the drawn ones
// (found as "pause" and "stop"); a press runs what the button runs: from iOS 17 the intent, in
// the process showing the island; before, the button's link goes to `openLink`. Main thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "extensions/widget/lib/LiveActivityWidget.h"
#include "platform/uikit/DynamicIsland.h"

ui::DynamicIsland::Presentation liveActivityInIsland(
    const DynamicIslandPresentation& presentation, const ui::DynamicIsland::Room& room, Date now,
    std::function<void(const std::string& link)> openLink);

// Where the expanded presentation, `width` points wide, draws its buttons (in the view's order).
std::vector<ui::Rect> expandedIslandButtonFrames(const DynamicIslandPresentation& presentation,
                                                 double width);
