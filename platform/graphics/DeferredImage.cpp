/*
 * Wraps a drawing function as an image's recipe, so the pixels are painted when read rather than
 * when the image is made. A derived image is either painted at once or passed on to paintedLater,
 * which fixes the pixel size and hands deferredImage a function that paints a fresh canvas.
 */
#include "platform/graphics/DeferredImage.h"

#include <utility>

#include "platform/graphics/Canvas.h"

namespace ui {

namespace {

class FunctionRecipe final : public PixelRecipe {
 public:
  explicit FunctionRecipe(std::function<std::vector<uint32_t>()> draw) : draw_(std::move(draw)) {}
  std::vector<uint32_t> draw() const override { return draw_(); }

 private:
  std::function<std::vector<uint32_t>()> draw_;
};

}  // namespace

Ref<Image> deferredImage(int widthPx, int heightPx, double scale,
                         std::function<std::vector<uint32_t>()> draw) {
  return std::make_shared<Image>(widthPx, heightPx, scale,
                                 std::make_shared<const FunctionRecipe>(std::move(draw)));
}

Ref<Image> paintedFrom(const Ref<Image>& source, Size size, double scale,
                       std::function<void(Canvas&)> paint) {
  if (!source || source->pixelsReady()) {
    Canvas canvas(size, scale);
    paint(canvas);
    return canvas.makeImage();
  }
  return paintedLater(size, scale, std::move(paint));
}

Ref<Image> paintedLater(Size size, double scale, std::function<void(Canvas&)> paint) {
  const double s = scale > 0 ? scale : 1;
  // The function runs after this call returns, so it holds size, scale and painter by value;
  // whatever the painter refers to must live as long.
  return deferredImage(Canvas::pixelsFor(size.width, s), Canvas::pixelsFor(size.height, s), s,
                       [size, s, paint = std::move(paint)] {
                         Canvas canvas(size, s);
                         paint(canvas);
                         return canvas.makeImage()->pixels();
                       });
}

}  // namespace ui
