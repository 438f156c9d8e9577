/*
 * Works out how far content may scroll and moves it there. The maximum offset builds on the
 * adjusted inset, and scrollTo goes through setContentOffset, so scrolled and didScroll run before
 * didEndDecelerating. Offsets are stored as given, so a caller that wants to stay within the
 * content compares with maximumContentOffset first.
 */
#include "platform/uikit/ScrollView.h"

#include <algorithm>

#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

// Whether the view hangs in the key window: from its root screen or a screen presented over it.
bool inKeyWindow(const View& view) {
  const View* top = &view;
  while (top->superview()) top = top->superview();
  Window* window = Application::sharedApplication().keyWindow();
  if (!window) return false;
  if (top == window) return true;
  for (ViewController* vc = window->rootViewController.get(); vc;
       vc = vc->presentedViewController().get())
    if (vc->isViewLoaded() && vc->view().get() == top) return true;
  return false;
}

}  // namespace

EdgeInsets ScrollView::adjustedContentInset() const {
  EdgeInsets insets = contentInset;
  const double strip = Screen::mainScreen().safeAreaInsets().bottom;
  if (strip <= 0 || !inKeyWindow(*this)) return insets;
  const Rect onScreen = convertRect(bounds());
  const double screenBottom = Screen::mainScreen().bounds().maxY();
  // On a screen 800 points tall with a strip of 34, the strip starts at 766: a view ending at 780
  // gains 14, one ending at 800 gains 34, one ending at 700 gains 0.
  insets.bottom += std::clamp(onScreen.maxY() - (screenBottom - strip), 0.0, strip);
  return insets;
}

Point ScrollView::maximumContentOffset() const {
  const EdgeInsets insets = adjustedContentInset();
  const Size room = bounds().size;
  return Point{std::max(0.0, contentSize.width + insets.right - room.width),
               std::max(0.0, contentSize.height + insets.bottom - room.height)};
}

void ScrollView::setContentOffset(Point offset, bool) {
  contentOffset = offset;
  scrolled();
  if (didScroll) didScroll(*this);
}

bool ScrollView::scrollTo(Point offset) {
  if (!scrollEnabled || !userInteractionEnabled || isHiddenInHierarchy()) return false;
  setContentOffset(offset);
  if (didEndDecelerating) didEndDecelerating(*this);
  return true;
}

}  // namespace ui
