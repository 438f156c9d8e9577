// A slider over a value range. slideTo() is the person's drag, clamped to the range, sending
// value-changed. Drawn as a track filled up to the value and a round thumb. Main thread only.
#pragma once
#include <algorithm>

#include "platform/uikit/Control.h"

namespace ui {

class Slider : public Control {
 public:
  explicit Slider(Rect frame = Rect(0, 0, 200, 31)) : Control(frame) {}
  std::string kind() const override { return "Slider"; }

  double minimumValue = 0, maximumValue = 1;
  bool continuous = true;
  double value() const { return value_; }
  void setValue(double v, bool animated = false) {
    (void)animated;
    value_ = std::clamp(v, minimumValue, maximumValue);
  }
  bool slideTo(double v) {
    if (!isInteractive()) return false;
    setValue(v);
    sendActionsForControlEvents(kValueChanged);
    return true;
  }

  void drawRect(Canvas& canvas, Rect rect) override;

 private:
  double value_ = 0;
};

}  // namespace ui
