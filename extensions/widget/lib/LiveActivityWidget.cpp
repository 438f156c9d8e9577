/*
 * Turns one content state into what the lock screen and the Dynamic Island present. lockScreen
 * passes the state and the manager to LockScreenLiveActivityView, whose constructor calls back
 * into the static typeIcon and buttons here; dynamicIsland calls the same two itself. Both
 * presentations therefore share the icon choice, the pause rule and the press action, and differ
 * in artwork and size.
 */
#include "extensions/widget/lib/LiveActivityWidget.h"

#include "bridge/UIImageWidgetExtension.h"
#include "extensions/widget/lib/SystemVersion.h"
#include "platform/uikit/ImageNamed.h"

LiveActivityWidget::LiveActivityWidget()
    : activityManager(std::make_shared<WidgetManager>(WidgetManager::defaultDatabasePath())) {}

Ref<ui::Image> LiveActivityWidget::typeIcon(WidgetManager& manager,
                                            const ActivityAttribute::ContentState& state) {
  // The same 32 bits go to both image makers, signed for the manager and unsigned for the
  // fallback: -1 here becomes 0xFFFFFFFF there, so both tint alike.
  const auto color = static_cast<int32_t>(state.color);
  if (auto image = manager.imageForGuid(state.icon, color)) return image;
  return extensionImageWithIntColor(ui::imageNamed("cat_1.png"), static_cast<uint32_t>(color));
}

std::vector<WidgetButton> LiveActivityWidget::buttons(WidgetManager& manager,
                                                      const ActivityAttribute::ContentState& state,
                                                      const std::string& pauseImage, double size) {
  std::vector<WidgetButton> out;
  auto make = [&](const std::string& operation, const std::string& image) {
    WidgetButton b;
    b.operation = operation;
    b.activityId = state.guid;
    b.image = image;
    b.size = size;
    // A button gets either the intent or the link; the one not chosen keeps its default.
    if (SystemVersion::atLeast(17))
      b.intent = WidgetButton::Intent::StopActivityLive;
    else
      b.link = WidgetButton::deepLink("live_activity", operation, state.guid);
    out.push_back(b);
  };
  // Pause is added first, so it precedes stop; stop needs no condition, so the result is never
  // empty.
  if (manager.pauseEnabled()) make("pause", pauseImage);
  make("stop", "stop_widget@2x.png");
  return out;
}

LockScreenLiveActivityView LiveActivityWidget::lockScreen(
    const ActivityAttribute::ContentState& state, ColorScheme colorScheme) const {
  return LockScreenLiveActivityView(state, *activityManager, colorScheme);
}

DynamicIslandPresentation LiveActivityWidget::dynamicIsland(
    const ActivityAttribute::ContentState& state) const {
  DynamicIslandPresentation p;
  p.expandedTimer.reference = state.start;
  p.expandedButtons = buttons(*activityManager, state, "pause_widget@2x.png", 50);
  p.bottomIcon = typeIcon(*activityManager, state);
  p.bottomName = state.typeName;
  // One look-up serves the expanded, compact and minimal icons, which share the image.
  p.compactIcon = p.bottomIcon;
  p.compactName = state.typeName;
  p.compactTimer.reference = state.start;
  p.minimalIcon = p.bottomIcon;
  return p;
}

// The time enters only here, so one presentation can be rendered again for a later moment.
std::string DynamicIslandPresentation::render(Date now) const {
  std::string out = "expanded: " + expandedTimer.text(now);
  for (const auto& b : expandedButtons) out += "  [" + b.operation + "]";
  out += "\n  [icon] " + bottomName + "\n";
  out += "compact: [icon] " + compactName + " | " + compactTimer.text(now) + "\n";
  out += "minimal: [icon]\n";
  return out;
}
