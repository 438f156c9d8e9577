/*
 * Stacks the pages on top of one another at full size and turns them by hiding all but the current
 * one. Drags on the page and swipes over the dots both end in swipeForward or swipeBack, which
 * move through showPage, so the index, the dots and the visible page change together.
 */
#include "Classes/UI/More/About/IntroductionView.h"

#include <cmath>

IntroductionView::IntroductionView(ui::Rect frame, std::vector<Ref<ui::View>> pages)
    : ui::View(frame), pages_(std::move(pages)) {
  for (const auto& page : pages_) {
    page->setFrame(bounds());
    addSubview(page);
  }
  pageControl_ = std::make_shared<ui::PageControl>(
      ui::Rect(0, frame.height() - 37, frame.width(), 37));
  pageControl_->numberOfPages = int(pages_.size());
  // The result tells the control whether the swipe changed anything. The callback holds a bare
  // `this`, so the control must not be swiped once this view is gone.
  pageControl_->swiped = [this](int delta) { return delta > 0 ? swipeForward() : swipeBack(); };
  addSubview(pageControl_);
  showPage(0);
}

void IntroductionView::showInView(const Ref<ui::View>& container) {
  // The settings are made by now: the dots' row is centred pageControlY above the bottom edge.
  const double h = pageControl_->frame().height();
  // With the default 18.5 and a 37-point row the top lands at height - 37, as in the constructor;
  // a pageControlY of 25 lifts it to height - 43.5.
  pageControl_->setFrame(
      ui::Rect(0, bounds().height() - pageControlY - h / 2, bounds().width(), h));
  pageControl_->pageIndicatorTintColor = pageIndicatorTintColor;
  pageControl_->currentPageIndicatorTintColor = currentPageIndicatorTintColor;
  // shared_from_this needs the view to be owned by a shared_ptr already, so it can't be shown from
  // its constructor or from the stack.
  container->addSubview(shared_from_this());
  showPage(0);
}

bool IntroductionView::swipeForward() {
  if (current_ + 1 < int(pages_.size())) {
    showPage(current_ + 1);
    return true;
  }
  // Reached on the last page, and also when there are no pages at all.
  if (!swipeToExit) return false;
  removeFromSuperview();
  return true;
}

bool IntroductionView::swipeBack() {
  if (current_ == 0) return false;
  showPage(current_ - 1);
  return true;
}

bool IntroductionView::dragBegan(ui::Point at) {
  dragStart_ = at;
  return true;
}

void IntroductionView::dragEnded(ui::Point at) {
  // A third of the width at most, so a short flick across a wide page still turns it.
  const double needed = std::min(60.0, bounds().width() / 3);
  const double dx = at.x - dragStart_.x, dy = at.y - dragStart_.y;
  // On a 120-point page 40 points are enough, on a 320-point page 60 are needed. A move of 70 left
  // and 30 down turns the page; 70 left and 90 down doesn't.
  if (std::abs(dx) < needed || std::abs(dx) < std::abs(dy)) return;
  if (dx < 0)
    swipeForward();
  else
    swipeBack();
}

void IntroductionView::showPage(int page) {
  current_ = page;
  if (pageControl_) pageControl_->currentPage = page;
  for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->hidden = int(i) != page;
}
