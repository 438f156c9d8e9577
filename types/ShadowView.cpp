#include "types/ShadowView.h"

#include <cstdio>

#include "platform/graphics/Canvas.h"
#include "types/ImageCropper.h"

ShadowView::ShadowView(ui::Rect frame, ImageCropper* owner) : ui::View(frame), owner_(owner) {
  backgroundColor = ui::Color::clearColor();
  setRect(ui::Rect(0, 0, frame.width(), frame.height()));
  clearFrame_ = ui::Rect(0, 0, frame.width(), frame.height());
  userInteractionEnabled = true;
}

void ShadowView::setRect(ui::Rect r) {
  xPos = r.x();
  yPos = r.y();
  width = r.width();
  height = r.height();
  setNeedsDisplay();
}

void ShadowView::touchesMoved(ui::Point previous, ui::Point location, int touches) {
  if (touches != 1 || !owner_) return;
  const bool inside = previous.x > xPos && previous.x < xPos + width && previous.y > yPos &&
                      previous.y < yPos + height;
  if (!inside) return;
  const double dx = location.x - previous.x, dy = location.y - previous.y;
  // The picture's frame comes from a single-precision scale, so a rectangle framing all of it
  // may stand a few millionths of a point past an edge: that is still on the edge.
  constexpr double e = 1e-3;
  const double w = frame().width() + e, h = frame().height() + e;
  if (xPos < -e || yPos < frame().y() - e || yPos + height > h) return;
  if (xPos + width > w || xPos + width + dx > w) return;
  if (yPos + height + dy > h) return;
  owner_->moveShadow(dx, dy);
}

std::string ShadowView::touchState() const {
  char text[160];
  const ui::Rect picture = owner_ ? owner_->imageView->frame() : ui::Rect();
  std::snprintf(text, sizeof text, "%g %g %g %g, picture %g %g %g %g", clearFrame_.x(),
                clearFrame_.y(), clearFrame_.width(), clearFrame_.height(), picture.x(),
                picture.y(), picture.width(), picture.height());
  return text;
}

void ShadowView::pinch(double scale) {
  if (owner_) owner_->pinch(scale);
}

void ShadowView::drawRect(ui::Canvas& canvas, ui::Rect) {
  if (!owner_ || !owner_->imageView) return;
  const ui::Rect image = owner_->imageView->frame();
  // One even-odd path: the image's outline with the crop rectangle cut out of it.
  canvas.setFillColor(ui::Color::colorWithRed(0, 0, 0, 0.4));
  canvas.beginPath();
  canvas.addRect(image);
  canvas.addRect(ui::Rect(xPos, yPos, width, height));
  canvas.fillPath(true);
}
