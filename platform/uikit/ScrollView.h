// A view whose content may be larger than its bounds: content size, offset and insets. Nothing
// is clipped away for tests: every subview exists whether or not it is scrolled into view.
// scrollTo() is the person's drag. As on the phone, a scrolling view that reaches over the home
// indicator's strip scrolls its content that much further, so its end comes to rest above the
// indicator (adjustedContentInset). Main thread only.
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

  // contentInset and, at the bottom, the part of the device's home-indicator strip this view
  // lies over while it is on show in the key window (none elsewhere).
  EdgeInsets adjustedContentInset() const;
  // The furthest a drag or a scroll takes the content: its end, with the adjusted bottom inset,
  // at the bottom of the bounds (0 when it all fits).
  Point maximumContentOffset() const;

  void setContentOffset(Point offset, bool animated = false);
  // The person drags the content to `offset`; the delegate hears the scroll and its end.
  bool scrollTo(Point offset);

 protected:
  virtual void scrolled() {}
};

}  // namespace ui
