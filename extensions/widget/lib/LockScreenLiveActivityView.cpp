/*
 * Holds the content of the lock screen card and gives its words for a moment in time. Icon, timers
 * and buttons are worked out once in the constructor, through the static helpers of
 * LiveActivityWidget; headline and render only combine them with the time passed in. Changing the
 * public state or scheme afterwards does not rebuild them, so a new state needs a new view.
 */
#include "extensions/widget/lib/LockScreenLiveActivityView.h"

#include "extensions/widget/lib/LiveActivityWidget.h"
#include "platform/foundation/Localization.h"

LockScreenLiveActivityView::LockScreenLiveActivityView(const ActivityAttribute::ContentState& state,
                                                       WidgetManager& activityManager,
                                                       ColorScheme colorScheme)
    : state(state),
      colorScheme(colorScheme),
      icon(LiveActivityWidget::typeIcon(activityManager, state)),
      timer(state.start, TimerText::Style::Timer, "largeTitle bold"),
      startTime(state.start, TimerText::Style::Time, "footnote"),
      buttons(state.saysNotKept()
                  ? std::vector<WidgetButton>{}
                  : LiveActivityWidget::buttons(activityManager, state,
                                                colorScheme == ColorScheme::Light
                                                    ? "pause_widget_light@2x.png"
                                                    : "pause_widget@2x.png",
                                                44)) {}

std::string LockScreenLiveActivityView::fromText() { return L("From") + " : "; }

// Tests the same condition as the constructor's button choice, so the message appears exactly
// where the buttons are left out.
std::string LockScreenLiveActivityView::headline(Date now) const {
  return state.saysNotKept() ? state.message : timer.text(now);
}

std::string LockScreenLiveActivityView::render(Date now) const {
  std::string out = headline(now);
  for (const auto& b : buttons) out += "  [" + b.operation + "]";
  out += "\n[icon] " + state.typeName + "  " + fromText() + startTime.text(now) + "\n";
  return out;
}
