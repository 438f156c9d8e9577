// Shakes of the device go to the screen that made itself first responder for motion: a screen
// that answers a shake becomes it when it appears and resigns when it goes. shake() is the
// person shaking the device: the responder hears it while its screen is on show. Main thread only.
#pragma once
#include <functional>

namespace ui {

class ViewController;

class ShakeResponder {
 public:
  static void become(ViewController& screen, std::function<void()> motionEnded);
  static void resign(ViewController& screen);
  // False when no screen on show answers a shake.
  static bool shake();
};

}  // namespace ui
