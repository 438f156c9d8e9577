/*
 * Asks the manager for actionOnNewActivity() on each call, keeps nothing in between, and hands the
 * value and the caller's callback to the manager's own start or resume, whose result is returned
 * unchanged.
 */
#include "extensions/intents/lib/ActionOnStart.h"

bool ActionOnStart::start(WidgetManager& manager, const std::string& typeGuid,
                          const Changed& changed) {
  return manager.startActivity(typeGuid, manager.actionOnNewActivity(), changed);
}

bool ActionOnStart::resume(WidgetManager& manager, const Ref<WidgetActivity>& activity,
                           const Changed& changed) {
  return manager.resumeActivity(activity, manager.actionOnNewActivity(), changed);
}

bool ActionOnStart::start(WidgetManager& manager, const Ref<WidgetType>& type,
                          const Changed& changed) {
  return manager.startActivity(type, manager.actionOnNewActivity(), changed);
}
