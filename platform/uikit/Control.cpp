#include "platform/uikit/Control.h"

#include "platform/foundation/AutoreleasePool.h"

namespace ui {

void Control::addTarget(unsigned events, Action action) {
  if (action) targets_.emplace_back(events, std::move(action));
}

void Control::sendActionsForControlEvents(unsigned events) {
  // An action may remove the control, or pop the screen it is on: both live to the event's end.
  AutoreleasePool::Scope event;
  Ref<View> keep = shared_from_this();
  auto targets = targets_;
  for (auto& [mask, action] : targets) {
    if (mask & events) action(*this);
  }
}

}  // namespace ui
