#include "platform/graphics/ImageCache.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/foundation/Home.h"

namespace fs = std::filesystem;

namespace ui {

namespace {
constexpr double kScales[] = {3, 2, 1};

std::string scaled(const std::string& base, double scale) {
  return base + "." + std::to_string(int(scale)) + "x.png";
}

// Written beside and renamed, so a reader never sees half a file.
void writeFile(const Image& image, const std::string& base) {
  std::string target = scaled(base, image.scale() >= 1 ? image.scale() : 1);
  std::string tmp = target + "." + std::to_string(getpid()) + ".tmp";
  std::error_code ec;
  if (image.writePNG(tmp)) fs::rename(tmp, target, ec);
  if (ec) fs::remove(tmp, ec);
}
}  // namespace

// Writes an image's file once its pixels are made, unless its key was set again or removed since.
class ImageCache::FileWriter final : public PixelsListener {
 public:
  FileWriter(std::weak_ptr<Waiting> waiting, std::string key, std::string base, const Image* image)
      : waiting_(std::move(waiting)), key_(std::move(key)), base_(std::move(base)), image_(image) {}

  void pixelsMade(const Image& image) override {
    auto waiting = waiting_.lock();
    if (!waiting) return;
    std::lock_guard lock(waiting->mu);
    auto it = waiting->images.find(key_);
    if (it == waiting->images.end() || it->second != image_) return;
    waiting->images.erase(it);
    writeFile(image, base_);
  }

 private:
  std::weak_ptr<Waiting> waiting_;
  std::string key_, base_;
  const Image* image_;
};

std::string ImageCache::fileNameForKey(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-') {
      out += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out.empty() ? "%" : out;
}

std::string ImageCache::folder() const {
  return (fs::path(Home::library()) / "Caches" / fileNameForKey(name_)).string();
}

Ref<Image> ImageCache::imageForKey(const std::string& key) {
  std::lock_guard lock(mu_);
  if (auto it = memory_.find(key); it != memory_.end()) return it->second;
  fs::path base = fs::path(folder()) / fileNameForKey(key);
  for (double s : kScales) {
    // Decoded when drawn: the tab bar's tinted images are read back at every start.
    if (auto img = Image::imageWithOwnPngFileDecodedLater(scaled(base.string(), s), s)) {
      memory_[key] = img;
      return img;
    }
  }
  return nullptr;
}

void ImageCache::setImage(const Ref<Image>& image, const std::string& key) {
  if (!image) return;
  std::lock_guard lock(mu_);
  memory_[key] = image;
  std::error_code ec;
  fs::create_directories(folder(), ec);
  std::string base = (fs::path(folder()) / fileNameForKey(key)).string();
  for (double s : kScales) fs::remove(scaled(base, s), ec);
  {
    std::lock_guard waitingLock(waiting_->mu);
    waiting_->images[key] = image.get();
  }
  // Written now when the pixels exist, else when they are first made: writing them is no reason
  // to draw an image that was made to be drawn later.
  image->whenPixelsMade(std::make_shared<FileWriter>(waiting_, key, base, image.get()));
}

void ImageCache::removeImageForKey(const std::string& key) {
  std::lock_guard lock(mu_);
  memory_.erase(key);
  {
    std::lock_guard waitingLock(waiting_->mu);
    waiting_->images.erase(key);
  }
  std::error_code ec;
  std::string base = (fs::path(folder()) / fileNameForKey(key)).string();
  for (double s : kScales) fs::remove(scaled(base, s), ec);
}

void ImageCache::clearMemory() {
  std::lock_guard lock(mu_);
  memory_.clear();
}

}  // namespace ui
