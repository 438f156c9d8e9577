/*
 * Turns PNG bytes or a drawing recipe into premultiplied 32-bit pixels, and pixels back into PNG,
 * through cairo. An image and its copies point at one shared Pixels block, filled at construction
 * from given values or by the recipe on the first read. Reads go through Pixels::get, which marks
 * the block ready and then tells the listeners that whenPixelsMade queued. PNG bytes pass through
 * a cairo surface into fromSurface; an image decoded later wraps that same path in a recipe.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include "platform/graphics/DeferredImage.h"
#include "platform/graphics/DrawingLibraries.h"  // last: it renames the calls

namespace ui {

namespace {

struct ReadCursor {
  const std::vector<uint8_t>* data;
  size_t pos = 0;
};

// Cairo wants exactly `length` bytes, so a short remainder is an error and a truncated PNG fails
// to decode: with 10 bytes left, a request for 12 copies nothing.
cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length) {
  auto* c = static_cast<ReadCursor*>(closure);
  if (c->pos + length > c->data->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, c->data->data() + c->pos, length);
  c->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeChunk(void* closure, const unsigned char* in, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), in, in + length);
  return CAIRO_STATUS_SUCCESS;
}

// Copies the surface's pixels and leaves the surface for the caller to destroy. Rows are found by
// stride, which may be wider than w * 4 bytes.
Ref<Image> fromSurface(cairo_surface_t* s, double scale) {
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  cairo_format_t fmt = cairo_image_surface_get_format(s);
  if (w <= 0 || h <= 0) return nullptr;
  std::vector<uint32_t> px(size_t(w) * h);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t v = row[x];
      // RGB24 leaves the top byte undefined; setting it makes the pixel opaque.
      if (fmt == CAIRO_FORMAT_RGB24) v |= 0xFF000000u;
      px[size_t(y) * w + x] = v;
    }
  }
  return std::make_shared<Image>(w, h, scale, std::move(px));
}

}  // namespace

struct Image::Pixels {
  std::once_flag drawn;
  std::atomic<bool> ready{false};
  std::shared_ptr<const PixelRecipe> recipe;
  std::vector<uint32_t> values;
  size_t count = 0;
  std::mutex listenersMutex;
  std::vector<std::shared_ptr<PixelsListener>> listeners;

  const std::vector<uint32_t>& get(const Image& image) {
    if (!ready.load(std::memory_order_acquire)) {
      bool made = false;
      // Other threads wait here until the recipe is done and leave with `made` false, so only the
      // thread that drew tells the listeners. A recipe must not read the image it is making, as it
      // would wait for itself.
      std::call_once(drawn, [this, &made] {
        if (recipe) values = recipe->draw();
        recipe = nullptr;  // what it captured (a source image, say) is no longer needed
        // Pads with transparent pixels or cuts, so later indexing by width and height stays in
        // range: a 2 x 2 image given 3 values gets a fourth of 0.
        values.resize(count);
        made = true;
      });
      if (made) {
        // Ready before the listeners hear of it, so that they may read the pixels themselves.
        std::vector<std::shared_ptr<PixelsListener>> told;
        {
          // whenPixelsMade tests `ready` under this same lock, so a listener is either queued
          // before the swap or sees the pixels ready; none is missed or told twice.
          std::lock_guard lock(listenersMutex);
          ready.store(true, std::memory_order_release);
          told.swap(listeners);
        }
        // Called without the lock, so a listener may register another. `image` is the copy that
        // was read, not necessarily the one listened to.
        for (const auto& listener : told) listener->pixelsMade(image);
      }
    }
    return values;
  }
};

Image::Image(int widthPx, int heightPx, double scale, std::vector<uint32_t> pixels)
    : Image(widthPx, heightPx, scale, std::shared_ptr<const PixelRecipe>()) {
  px_->values = std::move(pixels);
  px_->values.resize(px_->count);
  // Reads then skip the call_once, and new listeners are told at once.
  px_->ready = true;
}

Image::Image(int widthPx, int heightPx, double scale, std::shared_ptr<const PixelRecipe> recipe)
    : w_(widthPx), h_(heightPx), scale_(scale > 0 ? scale : 1.0), px_(std::make_shared<Pixels>()) {
  px_->recipe = std::move(recipe);
  // A negative side counts as 0, giving no pixels instead of a huge size.
  px_->count = size_t(w_ > 0 ? w_ : 0) * size_t(h_ > 0 ? h_ : 0);
}

bool Image::pixelsReady() const { return px_->ready.load(std::memory_order_acquire); }

const std::vector<uint32_t>& Image::pixels() const { return px_->get(*this); }

void Image::whenPixelsMade(std::shared_ptr<PixelsListener> listener) const {
  if (!listener) return;
  {
    std::lock_guard lock(px_->listenersMutex);
    if (!px_->ready.load(std::memory_order_acquire)) {
      px_->listeners.push_back(std::move(listener));
      return;
    }
  }
  listener->pixelsMade(*this);
}

Ref<Image> Image::imageWithContentsOfFile(const std::string& path, double scale) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return imageWithData(data, scale);
}

Ref<Image> Image::imageWithOwnPngFileDecodedLater(const std::string& path, double scale) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto data = std::make_shared<const std::vector<uint8_t>>(
      (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const std::vector<uint8_t>& png = *data;
  // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), then width at 16 and
  // height at 20.
  if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 ||
      std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
    return nullptr;
  }
  auto bigEndian = [&](size_t at) {
    return (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) |
           uint32_t(png[at + 3]);
  };
  const uint32_t w = bigEndian(16), h = bigEndian(20);
  constexpr uint32_t kMaxSide = 1 << 14;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return nullptr;

  const size_t count = size_t(w) * h;
  // The recipe holds the file's bytes, so the file may be replaced or removed before decoding.
  return deferredImage(int(w), int(h), scale, [data, scale, count] {
    Ref<Image> decoded = Image::imageWithData(*data, scale);
    if (decoded && decoded->pixels().size() == count) return decoded->pixels();
    return std::vector<uint32_t>(count, 0);
  });
}

Ref<Image> Image::imageWithData(const std::vector<uint8_t>& png, double scale) {
  if (png.size() < 8) return nullptr;
  ReadCursor cursor{&png};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &cursor);
  Ref<Image> img = fromSurface(s, scale);
  cairo_surface_destroy(s);
  return img;
}

RGBA8 Image::pixelAt(int x, int y) const {
  // Returns before pixels() is called, so a point outside never runs the recipe.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  return fromPremultiplied(pixels()[size_t(y) * w_ + x]);
}

RGBA8 Image::fromPremultiplied(uint32_t v) {
  RGBA8 p;
  p.a = uint8_t(v >> 24);
  auto un = [&](uint32_t c) -> uint8_t {
    if (p.a == 0) return 0;
    // Adding half the alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128.
    return uint8_t((c * 255 + p.a / 2) / p.a);
  };
  p.r = un((v >> 16) & 0xFF);
  p.g = un((v >> 8) & 0xFF);
  p.b = un(v & 0xFF);
  return p;
}

std::vector<uint8_t> Image::pngData() const {
  std::vector<uint8_t> out;
  if (w_ <= 0 || h_ <= 0) return out;
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w_);
  // Rows are copied to the stride cairo asks for; the surface only borrows this buffer, which must
  // outlive it.
  std::vector<unsigned char> buf(size_t(stride) * h_);
  for (int y = 0; y < h_; ++y) {
    std::memcpy(buf.data() + size_t(y) * stride, pixels().data() + size_t(y) * w_, size_t(w_) * 4);
  }
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(buf.data(), CAIRO_FORMAT_ARGB32, w_, h_, stride);
  if (cairo_surface_write_to_png_stream(s, writeChunk, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  cairo_surface_destroy(s);
  return out;
}

bool Image::writePNG(const std::string& path) const {
  std::vector<uint8_t> data = pngData();
  // Checked before the file is opened, so a failed encoding does not truncate an existing file.
  if (data.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return bool(out);
}

// The copy shares the Pixels block, so a recipe not yet run stays unrun and later serves both; the
// asset name is dropped.
Ref<Image> Image::withCapInsets(EdgeInsets insets) const {
  auto copy = std::make_shared<Image>(*this);
  copy->caps_ = insets;
  copy->nameX_.clear();
  return copy;
}

Ref<Image> Image::withRenderingMode(ImageRenderingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  copy->mode_ = mode;
  copy->nameX_.clear();
  return copy;
}

Ref<Image> Image::stretchableImageWithLeftCapWidth(double left, double top) const {
  Size s = size();
  EdgeInsets in;
  in.left = left;
  in.top = top;
  // Leaves one point to stretch between the caps: width 21 with left 10 gives right 10. A left cap
  // of 0 means no right cap either.
  in.right = left > 0 ? s.width - left - 1 : 0;
  in.bottom = top > 0 ? s.height - top - 1 : 0;
  return withCapInsets(in);
}

}  // namespace ui
