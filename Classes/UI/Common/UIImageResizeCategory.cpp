/*
 * Both functions end in one redraw at the main screen's scale, and an empty image gives an empty
 * result.
 */
#include "Classes/UI/Common/UIImageResizeCategory.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/uikit/Screen.h"

Ref<ui::Image> imageWithSize(const Ref<ui::Image>& image, ui::Size size) {
  if (!image) return nullptr;
  return ui::paintedFrom(image, size, ui::Screen::mainScreen().scale(),
                         [image, size](ui::Canvas& canvas) {
                           canvas.drawImage(*image, ui::Rect(ui::Point{}, size));
                         })
      ->withRenderingMode(image->renderingMode());
}

Ref<ui::Image> imageWithInsets(ui::Rect insets, const Ref<ui::Image>& image) {
  if (!image) return nullptr;
  ui::Size s = image->size();
  // A 10 x 20 image with the rectangle (1, 2, 3, 4) becomes 14 wide (10 + 1 + 3) and 26 high (20 +
  // 2 + 4).
  return imageWithSize(image, ui::Size{s.width + insets.x() + insets.width(),
                                       s.height + insets.y() + insets.height()});
}
