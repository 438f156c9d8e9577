// The base of controls: enabled, selected and highlighted states and target-actions per event.
// The person-facing verbs of each control (tap, toggle, type, pick) send the events the platform
// would. Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "platform/uikit/View.h"

namespace ui {

enum ControlEvent : unsigned {
  kTouchDown = 1u << 0,
  kTouchUpInside = 1u << 6,
  kValueChanged = 1u << 12,
  kEditingDidBegin = 1u << 16,
  kEditingChanged = 1u << 17,
  kEditingDidEnd = 1u << 18,
  kEditingDidEndOnExit = 1u << 19,
};

enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;
  using View::View;
  std::string kind() const override { return "Control"; }

  bool enabled = true;
  bool selected = false;
  bool highlighted = false;

  void addTarget(unsigned events, Action action);
  void removeAllTargets() { targets_.clear(); }
  size_t targetCount() const { return targets_.size(); }
  void sendActionsForControlEvents(unsigned events);
  // Whether a person can reach it: enabled, shown and taking touches.
  bool isInteractive() const { return enabled && userInteractionEnabled && !isHiddenInHierarchy(); }

 private:
  std::vector<std::pair<unsigned, Action>> targets_;
};

}  // namespace ui
