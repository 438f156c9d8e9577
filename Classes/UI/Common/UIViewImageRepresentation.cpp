#include "Classes/UI/Common/UIViewImageRepresentation.h"

#include "platform/graphics/Canvas.h"
#include "platform/uikit/Screen.h"

Ref<ui::Image> imageRepresentation(ui::View& view) {
  view.layoutIfNeeded();
  ui::Canvas canvas(view.bounds().size, ui::Screen::mainScreen().scale());
  view.render(canvas);
  return canvas.makeImage();
}
