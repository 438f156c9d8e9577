#include "Classes/UI/Common/UIImageResizeCategory.h"

#include "platform/graphics/Canvas.h"
#include "platform/uikit/Screen.h"

Ref<ui::Image> imageWithSize(const Ref<ui::Image>& image, ui::Size size) {
  if (!image) return nullptr;
  ui::Canvas canvas(size, ui::Screen::mainScreen().scale());
  canvas.drawImage(*image, ui::Rect(ui::Point{}, size));
  return canvas.makeImage()->withRenderingMode(image->renderingMode());
}

Ref<ui::Image> imageWithInsets(ui::Rect insets, const Ref<ui::Image>& image) {
  if (!image) return nullptr;
  ui::Size s = image->size();
  return imageWithSize(image, ui::Size{s.width + insets.x() + insets.width(),
                                       s.height + insets.y() + insets.height()});
}
