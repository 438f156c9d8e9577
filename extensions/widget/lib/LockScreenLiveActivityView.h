// The Live Activity on the lock screen: the running stretch's timer with the pause and stop
// buttons, the type's icon and name, and "From : <start time>". The pause button shows only
// while the application allows pauses (app-group "pauseEnabled", absent counts as allowed); its
// light artwork is used in the light colour scheme. The content state's message is shown only when
// it is words for the person (an ended activity that was not kept): in place of the timer, with
// no buttons.
// A pure function of the state, the scheme and the icon look-up.
#pragma once
#include <string>
#include <vector>

#include "bridge/ActivityAttribute.h"
#include "extensions/widget/lib/TimerText.h"
#include "extensions/widget/lib/WidgetButton.h"
#include "extensions/widget/lib/WidgetEnvironment.h"
#include "platform/foundation/Ref.h"
#include "platform/graphics/Image.h"

class WidgetManager;

class LockScreenLiveActivityView {
 public:
  LockScreenLiveActivityView(const ActivityAttribute::ContentState& state,
                             WidgetManager& activityManager, ColorScheme colorScheme);

  ActivityAttribute::ContentState state;
  ColorScheme colorScheme;

  Ref<ui::Image> icon;  // 20 x 20
  TimerText timer;      // large title, monospaced, bold
  TimerText startTime;  // the start's time of day, footnote
  std::vector<WidgetButton> buttons;

  // "From : " localised, before the start time.
  static std::string fromText();
  // The top line: the timer, or the words of one that was not kept.
  std::string headline(Date now) const;
  std::string render(Date now) const;
};
