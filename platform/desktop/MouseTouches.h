// The mouse as a finger on the device's screen, through the one touch path the shell's point
// commands use: a click is a tap on whatever lies under it, a press held still is a long press
// once it has lasted the long press's minimum there (while the button is still down, as on the
// phone; moving on from there is a drag, so a row held and moved is reordered in one go), a press
// that moves is a drag (a pan) that follows the mouse live, the wheel scrolls and, with Control held, pinches; a double click is a double tap
// where a view reads double taps (elsewhere it is two taps, as two quick touches are on the
// phone). Main thread only.
#pragma once
#include <memory>

#include "platform/desktop/DesktopWindow.h"
#include "platform/uikit/TouchPath.h"

namespace ui {

class MouseTouches {
 public:
  // `path` is the window's touch path (the shell's); it outlives this.
  explicit MouseTouches(TouchPath& path) : path_(path) {}
  ~MouseTouches();
  // A press, move, release or wheel turn in the screen's points.
  void handle(const WindowInput& input);

  // How long a click waits for a second one where a double tap means something, and how far the
  // content moves for one notch of the wheel.
  static constexpr double kDoubleTapSeconds = 0.3;
  static constexpr double kWheelPoints = 40;
  // The zoom of one notch of the wheel with Control held.
  static constexpr double kPinchPerNotch = 1.1;

 private:
  bool readsDoubleTaps(Point at);
  void press(const WindowInput& input);
  void release(Point at);
  TouchPath& path_;
  // The finger down: where, since when, and whether it has become a drag.
  bool down_ = false;
  bool dragging_ = false;
  bool secondOfDouble_ = false;
  bool held_ = false;
  // The long press waiting for its minimum; cancelled by a move or the release.
  std::shared_ptr<bool> pendingHold_;
  Point downAt_;
  double downSince_ = 0;
  // A tap that waits for a possible second click; cancelled when one comes.
  std::shared_ptr<bool> pendingTap_;
};

}  // namespace ui
