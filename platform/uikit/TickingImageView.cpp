#include "platform/uikit/TickingImageView.h"

#include <cmath>

#include "platform/foundation/Clock.h"

namespace ui {

namespace {

unsigned long& draws() {
  static unsigned long count = 0;
  return count;
}

}  // namespace

TickingImageView::TickingImageView(Picture picture, Words words)
    : picture_(std::move(picture)), words_(std::move(words)) {
  refresh(Clock::now());
  if (image) setFrame(Rect(Point{}, image->size()));
}

void TickingImageView::refresh(Date now) {
  const auto second = (long long)std::floor(now.timeIntervalSince1970());
  if (made_ && second == second_) return;
  made_ = true;
  second_ = second;
  if (picture_) image = picture_(now);
  if (words_) accessibilityLabel = words_(now);
}

void TickingImageView::drawRect(Canvas& canvas, Rect rect) {
  ++draws();
  refresh(Clock::now());
  ImageView::drawRect(canvas, rect);
}

unsigned long TickingImageView::drawCount() { return draws(); }

}  // namespace ui
