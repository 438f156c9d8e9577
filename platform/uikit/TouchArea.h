// A control that answers where it is touched (a colour field, a drawing pad): touchAt() is the
// person's touch at a point of its bounds; valueText() says what it holds now, for the screen's
// text. Main thread only.
#pragma once
#include <string>

#include "platform/uikit/Control.h"

namespace ui {

class TouchArea : public Control {
 public:
  using Control::Control;
  virtual bool touchAt(Point point) = 0;
  virtual std::string valueText() const = 0;
};

}  // namespace ui
