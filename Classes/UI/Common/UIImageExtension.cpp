/*
 * Tints images and remembers the finished tints under a key made of asset name and colour. Both
 * public routes, by name and by image, compose the same key, so either one finds what the other
 * stored. A miss is painted by filledImageFrom, which knows nothing of the cache; the callers do
 * the looking up and storing. imageWithColor is a separate route that masks instead of blending
 * and is never cached.
 */
#include "Classes/UI/Common/UIImageExtension.h"

#include "Classes/UI/Common/UIColorExtension.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/graphics/ImageCache.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"

// The cache is created on first use and never deleted, so the pointer held by the reset callback
// stays valid for the life of the process.
ui::ImageCache& tintImageCache() {
  static ui::ImageCache* cache = [] {
    auto* c = new ui::ImageCache("tint");
    // The files follow the device home; the memory layer must not outlive a change of home.
    SharedInstances::registerReset([c] { c->clearMemory(); });
    return c;
  }();
  return *cache;
}

std::string nameX(const ui::Image& image) { return image.nameX(); }
void setNameX(const ui::Image& image, const std::string& name) { image.setNameX(name); }

// An unknown name gives an empty reference, which is why the name is set only after the test.
Ref<ui::Image> imageNamedX(const std::string& name) {
  Ref<ui::Image> img = ui::imageNamed(name);
  if (img) img->setNameX(name);
  return img;
}

Ref<ui::Image> imageNamedX(const std::string& name, const std::optional<ui::Color>& color) {
  if (!color) return imageNamedX(name);
  std::string key = name + hexString(*color);
  // Asking the cache before loading means a hit never touches the resource image.
  if (auto hit = tintImageCache().imageForKey(key)) return hit;
  Ref<ui::Image> plain = imageNamedX(name);
  if (!plain) return nullptr;
  // changeColor would look the same key up again and store under it; the result is the same.
  return changeColor(plain, color);
}

Ref<ui::Image> changeColor(const Ref<ui::Image>& image, const std::optional<ui::Color>& color) {
  if (!color || !image) return image;
  const std::string& name = image->nameX();
  // Without a name there is nothing to build a key from, and images of different shapes would
  // collide under the bare colour, so the tint is painted anew on each call.
  if (name.empty()) return filledImageFrom(image, *color);
  std::string key = name + hexString(*color);
  if (auto hit = tintImageCache().imageForKey(key)) return hit;
  Ref<ui::Image> tinted = filledImageFrom(image, *color);
  tintImageCache().setImage(tinted, key);
  return tinted;
}

// Takes two passes: the image is drawn to lay down its alpha, then a source-in fill replaces the
// drawn colours with the given colour, weighted by that alpha. The passes can't be swapped,
// because the fill needs the image's coverage already on the canvas.
Ref<ui::Image> filledImageFrom(const Ref<ui::Image>& image, const ui::Color& color) {
  if (!image) return nullptr;
  const ui::Size size = image->size();
  return ui::paintedFrom(image, size, ui::Screen::mainScreen().scale(),
                         [image, color, rect = ui::Rect(ui::Point{}, size)](ui::Canvas& canvas) {
                           canvas.setFillColor(color);
                           canvas.setBlendMode(ui::BlendMode::ColorBurn);
                           canvas.drawImage(*image, rect);
                           canvas.setBlendMode(ui::BlendMode::SourceIn);
                           canvas.fillRect(rect);
                         });
}

Ref<ui::Image> imageWithColor(const Ref<ui::Image>& image, const std::optional<ui::Color>& color,
                              double scale) {
  if (!color || !image) return image;
  const ui::Size size = image->size();
  // Rebuilding the colour with alpha 1 leaves the mask as the sole source of transparency: a
  // half-transparent red fills as full red.
  const ui::Color opaque =
      ui::Color::colorWithRed(redValue(*color), greenValue(*color), blueValue(*color), 1);
  return ui::paintedFrom(image, size, scale,
                         [image, opaque, rect = ui::Rect(ui::Point{}, size)](ui::Canvas& canvas) {
                           // The layer brackets the mask and the fill, so both are composited as
                           // one group.
                           canvas.beginTransparencyLayer();
                           canvas.clipToMask(rect, *image);
                           canvas.setFillColor(opaque);
                           canvas.fillRect(rect);
                           canvas.endTransparencyLayer();
                         });
}
