// A view whose content may be larger than its bounds: content size, offset and insets. Nothing
// is clipped away for tests: every subview exists whether or not it is scrolled into view.
// scrollTo() is the person's drag. Main thread only.
#pragma once
#include <functional>

#include "platform/uikit/View.h"

namespace ui {

class ScrollView : public View {
 public:
  using View::View;
  std::string kind() const override { return "ScrollView"; }

  Size contentSize;
  Point contentOffset;
  EdgeInsets contentInset;
  bool scrollEnabled = true;
  bool pagingEnabled = false;
  bool bounces = true;
  bool showsHorizontalScrollIndicator = true;
  bool showsVerticalScrollIndicator = true;
  bool scrollsToTop = true;

  std::function<void(ScrollView&)> didScroll;
  std::function<void(ScrollView&)> didEndDecelerating;

  void setContentOffset(Point offset, bool animated = false);
  // The person drags the content to `offset`; the delegate hears the scroll and its end.
  bool scrollTo(Point offset);

 protected:
  virtual void scrolled() {}
};

}  // namespace ui
