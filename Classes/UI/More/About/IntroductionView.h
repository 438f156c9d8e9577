// A horizontally paged introduction: one custom view per page, a page indicator near the bottom
// and an optional skip button. The person moves between pages with a horizontal swipe anywhere on
// the page or over the dots; whether swiping past the last page closes the view is a setting.
// Main thread only.
#pragma once
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/uikit/PageControl.h"
#include "platform/uikit/TouchResponder.h"
#include "platform/uikit/View.h"

class IntroductionView : public ui::View, public ui::TouchResponder {
 public:
  IntroductionView(ui::Rect frame, std::vector<Ref<ui::View>> pages);

  const std::vector<Ref<ui::View>>& pages() const { return pages_; }
  int currentPage() const { return current_; }
  // The dots under the pages; swiping over them moves between pages.
  const Ref<ui::PageControl>& pageControl() const { return pageControl_; }

  bool swipeToExit = true;
  bool skipButtonHidden = false;
  // Distance of the page indicator's centre from the bottom edge (applied by showInView).
  double pageControlY = 18.5;
  ui::Color pageIndicatorTintColor = ui::Color::lightGrayColor();
  ui::Color currentPageIndicatorTintColor = ui::Color::grayColor();

  // Adds the view to `container`, showing the first page.
  void showInView(const Ref<ui::View>& container);
  // The person swipes to the next or previous page. Past the last page the view closes itself
  // only when swipeToExit is on; returns whether anything changed.
  bool swipeForward();
  bool swipeBack();

  // A finger drawn across the page: leftwards far enough turns to the next page, rightwards to
  // the previous one; a shorter or mostly vertical move leaves the page as it is.
  bool dragBegan(ui::Point at) override;
  void dragEnded(ui::Point at) override;

 private:
  void showPage(int page);
  std::vector<Ref<ui::View>> pages_;
  Ref<ui::PageControl> pageControl_;
  int current_ = 0;
  ui::Point dragStart_;
};
