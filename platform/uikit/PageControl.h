// The row of dots under paged content: the number of pages and the one on show, drawn as dots
// centred in the control (the current one in its own colour). swipe() is the
// person's swipe over the paged content (or tap beside the dots): the owner hears it through
// `swiped` and moves its pages; without an owner the dots move by themselves and send
// value-changed. Main thread only.
#pragma once
#include <functional>
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/uikit/Control.h"

namespace ui {

class PageControl : public Control {
 public:
  explicit PageControl(Rect frame = Rect(0, 0, 320, 37)) : Control(frame) {}
  std::string kind() const override { return "PageControl"; }

  int numberOfPages = 0;
  int currentPage = 0;
  bool hidesForSinglePage = false;
  // The dots' colours; by default translucent white and white, as over a dark picture.
  std::optional<Color> pageIndicatorTintColor;
  std::optional<Color> currentPageIndicatorTintColor;
  // The owner of the pages; answers whether anything changed.
  std::function<bool(int delta)> swiped;

  // delta +1: towards the next page, -1: back.
  bool swipe(int delta) {
    if (!isInteractive() || delta == 0) return false;
    if (swiped) return swiped(delta);
    int to = currentPage + delta;
    if (to < 0 || to >= numberOfPages) return false;
    currentPage = to;
    sendActionsForControlEvents(kValueChanged);
    return true;
  }

  void drawRect(Canvas& canvas, Rect rect) override;
};

}  // namespace ui
