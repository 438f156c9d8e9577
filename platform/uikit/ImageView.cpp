/*
 * Turns the content mode into a target rectangle and draws the image there, from the size the
 * image reports.
 */
#include "platform/uikit/ImageView.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"

namespace ui {

ImageView::ImageView(Ref<Image> img) : image(std::move(img)) {
  if (image) setFrame(Rect(Point{}, image->size()));
}

Size ImageView::sizeThatFits(Size size) const { return image ? image->size() : size; }

void ImageView::drawRect(Canvas& canvas, Rect rect) {
  // Highlighted without a highlighted image falls back to the plain one.
  const Ref<Image>& img = highlighted && highlightedImage ? highlightedImage : image;
  if (!img) return;
  Size s = img->size();
  Rect r = rect;
  // An image with no width or height skips the divisions below and keeps the whole rect.
  if (s.width > 0 && s.height > 0) {
    switch (contentMode) {
      case ContentMode::ScaleToFill:
        break;
      case ContentMode::ScaleAspectFit:
      case ContentMode::ScaleAspectFill: {
        // A 100 x 50 image in 200 x 200 has factors 2 and 4: fit takes 2 and gives 200 x 100, fill
        // takes 4 and gives 400 x 200, reaching past both sides.
        double fx = rect.width() / s.width, fy = rect.height() / s.height;
        double f = contentMode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
        r = Rect(rect.midX() - s.width * f / 2, rect.midY() - s.height * f / 2, s.width * f,
                 s.height * f);
        break;
      }
      case ContentMode::Center:
        r = Rect(rect.midX() - s.width / 2, rect.midY() - s.height / 2, s.width, s.height);
        break;
      case ContentMode::Left:
        r = Rect(rect.minX(), rect.midY() - s.height / 2, s.width, s.height);
        break;
      case ContentMode::Right:
        r = Rect(rect.maxX() - s.width, rect.midY() - s.height / 2, s.width, s.height);
        break;
    }
  }
  canvas.drawImage(*img, r);
}

}  // namespace ui
