#include "platform/uikit/Control.h"

namespace ui {

void Control::addTarget(unsigned events, Action action) {
  if (action) targets_.emplace_back(events, std::move(action));
}

void Control::sendActionsForControlEvents(unsigned events) {
  Ref<View> keep = shared_from_this();  // an action may remove the control
  auto targets = targets_;
  for (auto& [mask, action] : targets) {
    if (mask & events) action(*this);
  }
}

}  // namespace ui
