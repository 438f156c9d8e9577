/*
 * Turns views into images, either at once from a live view or later from a throwaway one.
 */
#include "Classes/UI/Common/UIViewImageRepresentation.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/uikit/Screen.h"

Ref<ui::Image> imageRepresentation(ui::View& view) {
  // Pending layout is settled first; otherwise the picture could show subviews at outdated frames.
  view.layoutIfNeeded();
  ui::Canvas canvas(view.bounds().size, ui::Screen::mainScreen().scale());
  view.render(canvas);
  return canvas.makeImage();
}

Ref<ui::Image> colorSwatchImage(const std::optional<ui::Color>& color, ui::Size size) {
  // Colour and size are captured by value because the painting can run after this call has
  // returned.
  return ui::paintedLater(size, ui::Screen::mainScreen().scale(), [color, size](ui::Canvas& canvas) {
    ui::View swatch(ui::Rect(0, 0, size.width, size.height));
    swatch.backgroundColor = color;
    swatch.layoutIfNeeded();
    swatch.render(canvas);
  });
}
