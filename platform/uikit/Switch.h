// An on/off switch. setOn() changes it silently; toggle() is the person's flip, which sends
// value-changed. Main thread only.
#pragma once
#include "platform/uikit/Control.h"

namespace ui {

class Switch : public Control {
 public:
  explicit Switch(Rect frame = Rect(0, 0, 51, 31)) : Control(frame) {}
  std::string kind() const override { return "Switch"; }

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false) {
    (void)animated;
    on_ = on;
  }
  std::optional<Color> onTintColor, thumbTintColor;

  // The person flips the switch; false when it cannot be used.
  bool toggle() {
    if (!isInteractive()) return false;
    on_ = !on_;
    sendActionsForControlEvents(kValueChanged);
    return true;
  }

  void drawRect(Canvas& canvas, Rect rect) override;

 private:
  bool on_ = false;
};

}  // namespace ui
