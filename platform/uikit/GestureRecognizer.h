// Touch-and-hold on a view: a screen attaches a long-press recogniser with its minimum press to
// one of its views; press() is the person holding a finger on a view for some seconds, which
// fires the nearest recogniser on that view or above it whose minimum the hold reaches. The
// recogniser goes with its view. Main thread only.
#pragma once
#include <functional>

#include "platform/uikit/View.h"

namespace ui {

class LongPressGestureRecognizer {
 public:
  // `action` gets the view the finger is on (the one pressed, not the one it is attached to).
  static void attach(View& view, double minimumPressDuration, std::function<void(View&)> action);
  // The recogniser's minimum for the view or the nearest view above it; absent when none.
  static std::optional<double> minimumFor(View& view);
  // The person holds `view` for `seconds` (the recogniser's minimum when absent); false when
  // nothing there answers a hold that long.
  static bool press(View& view, std::optional<double> seconds = std::nullopt);
};

}  // namespace ui
