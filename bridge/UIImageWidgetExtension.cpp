/*
 * Turns a packed RGB number or a colour object into a flat tint of an icon: the integer form
 * converts its number and hands over to the colour form, which fills the icon's shape.
 */
#include "bridge/UIImageWidgetExtension.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/uikit/Screen.h"

// For example, 0xFF8000 splits into 255, 128 and 0, which become 1.0, about 0.502 and 0.0.
ui::Color colorFromInt(uint64_t rgb) {
  const float r = static_cast<float>(rgb >> 16) / 255.0f;
  const float g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(rgb & 0xFF) / 255.0f;
  return ui::Color::colorWithRed(r, g, b, 1.0);
}

Ref<ui::Image> extensionImageWithColor(const Ref<ui::Image>& image,
                                       const std::optional<ui::Color>& color) {
  if (!color || !image) return image;
  double r = 0, g = 0, b = 0;
  // A colour with fewer than four components is taken as a grey level, held in component 0.
  if (color->numberOfComponents() < 4) {
    r = g = b = color->component(0);
  } else {
    r = color->component(0);
    g = color->component(1);
    b = color->component(2);
  }
  const ui::Size size = image->size();
  const ui::Color opaque = ui::Color::colorWithRed(r, g, b, 1.0);
  return ui::paintedFrom(image, size, ui::Screen::mainScreen().scale(),
                         [image, opaque, all = ui::Rect{0, 0, size.width, size.height}](
                             ui::Canvas& canvas) {
                           canvas.beginTransparencyLayer();
                           // The saved state confines the mask to this fill; restore lifts it
                           // before the layer closes.
                           canvas.save();
                           canvas.clipToMask(all, *image);
                           canvas.setFillColor(opaque);
                           canvas.fillRect(all);
                           canvas.restore();
                           canvas.endTransparencyLayer();
                         });
}

Ref<ui::Image> extensionImageWithIntColor(const Ref<ui::Image>& image, uint64_t rgb) {
  return extensionImageWithColor(image, colorFromInt(rgb));
}
