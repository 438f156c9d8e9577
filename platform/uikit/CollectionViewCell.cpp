/*
 * Stretches the content view and an optional background view to the cell's bounds at each layout,
 * inserting the background at the bottom when needed.
 */
#include "platform/uikit/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(Rect frame) : View(frame) {
  contentView_ = std::make_shared<View>(bounds());
  addSubview(contentView_);
}

void CollectionViewCell::layoutSubviews() {
  contentView_->setFrame(bounds());
  if (backgroundView) {
    if (backgroundView->superview() != this) insertSubview(backgroundView, 0);
    backgroundView->setFrame(bounds());
  }
}

}  // namespace ui
