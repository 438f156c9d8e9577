// The one view that takes the keyboard. A field or text view that begins editing takes the place
// from the one before, which is asked to end its editing first (and may refuse, keeping it).
// Main thread only.
#pragma once
#include <functional>

#include "platform/uikit/View.h"

namespace ui {

class FirstResponder {
 public:
  // `view` is about to begin editing; false when the current one refuses to end its editing.
  static bool take(View& view, std::function<bool()> resign);
  // `view` ended its editing.
  static void release(View& view);
  static View* current();
  // `root` leaves the screen: the view editing inside it ends its editing, as a field taken off
  // the window cannot keep the keyboard.
  static void resignWithin(View& root);
};

}  // namespace ui
