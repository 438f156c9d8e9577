// An immutable bitmap image: pixels in premultiplied 32-bit ARGB (native order), a scale (pixels
// per point), PNG read and write. Shared as Ref<Image>; never changed after it is made, so it may
// be read from any thread. Cap insets and the rendering mode ride along for stretchable images.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Geometry.h"

namespace ui {

// One pixel, straight (not premultiplied) 8-bit components.
struct RGBA8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const RGBA8&) const = default;
};

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

class Image;

// How to make an image's pixels when they are first needed (see DeferredImage.h).
class PixelRecipe {
 public:
  virtual ~PixelRecipe() = default;
  // Premultiplied ARGB32 rows of the image's size; missing values are transparent.
  virtual std::vector<uint32_t> draw() const = 0;
};

// Told once that an image's pixels exist (see Image::whenPixelsMade).
class PixelsListener {
 public:
  virtual ~PixelsListener() = default;
  // `image` has its pixels and may be read.
  virtual void pixelsMade(const Image& image) = 0;
};

class Image {
 public:
  // Pixels as premultiplied ARGB32, row by row, widthPx * heightPx values.
  Image(int widthPx, int heightPx, double scale, std::vector<uint32_t> pixels);
  // Pixels made when first read (drawn, written as PNG, used as a mask): the recipe runs at most
  // once, on the first thread that reads. Copies share the pixels once made.
  Image(int widthPx, int heightPx, double scale, std::shared_ptr<const PixelRecipe> recipe);

  // PNG decoding; an empty Ref for missing or unreadable data.
  static Ref<Image> imageWithContentsOfFile(const std::string& path, double scale = 1.0);
  // A PNG file this program wrote itself, sized from its header and decoded when its pixels are
  // first read, so reading it back opens no drawing library. Empty when the file is missing or is
  // not a PNG; a body that does not decode gives transparent pixels.
  static Ref<Image> imageWithOwnPngFileDecodedLater(const std::string& path, double scale);
  static Ref<Image> imageWithData(const std::vector<uint8_t>& png, double scale = 1.0);

  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  double scale() const { return scale_; }
  Size size() const { return Size{w_ / scale_, h_ / scale_}; }
  const std::vector<uint32_t>& pixels() const;
  // False while a recipe's pixels have not been made yet; reading it makes nothing.
  bool pixelsReady() const;
  // Tells `listener` once the pixels exist: at once when they already do, else on the thread that
  // makes them, right after. Until then the image keeps the listener.
  void whenPixelsMade(std::shared_ptr<PixelsListener> listener) const;

  // Straight RGBA of a pixel (pixel coordinates); transparent black outside the image.
  RGBA8 pixelAt(int x, int y) const;
  // A pixel as stored (premultiplied ARGB) in straight RGBA.
  static RGBA8 fromPremultiplied(uint32_t argb);
  // The pixel under a point (point coordinates).
  RGBA8 pixelAtPoint(double x, double y) const { return pixelAt(int(x * scale_), int(y * scale_)); }

  // PNG encoding.
  std::vector<uint8_t> pngData() const;
  bool writePNG(const std::string& path) const;

  // A copy sharing the pixels with other attributes.
  Ref<Image> withCapInsets(EdgeInsets insets) const;
  Ref<Image> withRenderingMode(ImageRenderingMode mode) const;
  // The platform's older form: left cap and top cap; right and bottom caps follow from them.
  Ref<Image> stretchableImageWithLeftCapWidth(double left, double top) const;
  const EdgeInsets& capInsets() const { return caps_; }
  ImageRenderingMode renderingMode() const { return mode_; }

  // The asset name an image was loaded under (empty for images made any other way). Kept on the
  // object itself, as an association would be; setting it is allowed on a shared image.
  const std::string& nameX() const { return nameX_; }
  void setNameX(const std::string& name) const { nameX_ = name; }

 private:
  int w_, h_;
  double scale_;
  struct Pixels;
  std::shared_ptr<Pixels> px_;
  EdgeInsets caps_;
  ImageRenderingMode mode_ = ImageRenderingMode::Automatic;
  mutable std::string nameX_;
};

}  // namespace ui
