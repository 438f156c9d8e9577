// The rule the extensions apply when they start or resume an activity: what happens to the
// activities that run at that moment, from the app-group setting "actionOnNewActivity" (absent:
// pause them; with pauses disabled a pause becomes a stop; 0 leaves them running). The running
// activities are read, paused or stopped, and the new one started, in one transaction, so two
// starts at once never leave both running. The Today widget and the intents extension share it;
// the widget also donates an intent for each change.
// Caller's thread; works through the caller's manager.
#pragma once
#include <string>

#include "bridge/WidgetActivity.h"
#include "bridge/WidgetManager.h"
#include "bridge/WidgetType.h"
#include "platform/foundation/Ref.h"

class ActionOnStart {
 public:
  // Told, after the commit, of each activity paused (true) or stopped.
  using Changed = WidgetManager::OthersChanged;

  // Starts an activity of the type (or group); true when stored.
  static bool start(WidgetManager& manager, const std::string& typeGuid,
                    const Changed& changed = nullptr);
  // The same for a type or group the caller has just read, which is not read again.
  static bool start(WidgetManager& manager, const Ref<WidgetType>& type,
                    const Changed& changed = nullptr);
  // Runs the paused activity again; true when stored.
  static bool resume(WidgetManager& manager, const Ref<WidgetActivity>& activity,
                     const Changed& changed = nullptr);
};
