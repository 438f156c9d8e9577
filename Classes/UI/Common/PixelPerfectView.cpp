/*
 * Centres an image in a view by giving an inner image view a new frame, rounded outwards to whole
 * points, each time an image is set.
 */
#include "Classes/UI/Common/PixelPerfectView.h"

#include <cmath>

#include "Classes/UI/Common/ViewAutoresizing.h"

namespace {
// The smallest rectangle on whole points that holds r.
ui::Rect integralRect(const ui::Rect& r) {
  double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
  double x1 = std::ceil(r.maxX()), y1 = std::ceil(r.maxY());
  return ui::Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

PixelPerfectView::PixelPerfectView(ui::Rect frame) : ui::View(frame) {
  imgView_ = std::make_shared<ui::ImageView>(frame);
  imgView_->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin |
                               kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  imgView_->contentMode = ui::ContentMode::Left;  // top-left: the image keeps its own size
  addSubview(imgView_);
  userInteractionEnabled = false;
}

void PixelPerfectView::setImage(const Ref<ui::Image>& image) {
  image_ = image;
  imgView_->image = image;
  ui::Size s = image ? image->size() : ui::Size{};
  ui::Rect b = bounds();
  // A 15-point image in a 40-point holder would run from 12.5 to 27.5; rounding outwards gives 12
  // to 28, one point wider than the image, so no edge is cut.
  ui::Rect centred(b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height);
  imgView_->setFrame(integralRect(centred));
}
