#include "platform/uikit/ScrollView.h"

namespace ui {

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
