// The mouse as a finger on the device's screen. Main thread only.
#pragma once
#include "platform/desktop/DesktopWindow.h"

namespace ui {

class Window;

class MouseTouches {
 public:
  explicit MouseTouches(Window& window) : window_(window) {}
  // A press, move, release or wheel turn in the screen's points.
  void handle(const WindowInput& input);

 private:
  Window& window_;
};

}  // namespace ui
