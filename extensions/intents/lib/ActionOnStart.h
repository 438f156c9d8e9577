// The rule the extensions apply before they start or resume an activity: what happens to the
// activities that run now, from the app-group setting "actionOnNewActivity" (absent: pause them;
// with pauses disabled a pause becomes a stop; 0 leaves them running). The Today widget and the
// intents extension share it; the widget also donates an intent for each change.
// Caller's thread; works through the caller's manager.
#pragma once
#include <functional>

#include "bridge/WidgetActivity.h"
#include "platform/foundation/Ref.h"

class WidgetManager;

class ActionOnStart {
 public:
  // `paused` tells whether the activity was paused (else stopped); `stored` whether the write
  // committed.
  using Changed =
      std::function<void(const Ref<WidgetActivity>& activity, bool paused, bool stored)>;

  // Pauses or stops every running activity of a fresh read, in the order the manager lists them;
  // paused activities are left alone. Returns whether every write committed.
  static bool apply(WidgetManager& manager, const Changed& changed = nullptr);
};
