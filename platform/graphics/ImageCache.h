// A persistent cache of images under string keys: a memory layer over PNG files in a folder of
// the device home's caches (Library/Caches/<name>); an image whose pixels are not made yet is
// written when they are. get and set are synchronous on the caller's thread; entries live until
// removed.
// Keys may hold any characters: file names are escaped, so a key never reaches outside the folder.
// Thread-safe.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Image.h"

namespace ui {

class ImageCache {
 public:
  explicit ImageCache(std::string name) : name_(std::move(name)) {}

  Ref<Image> imageForKey(const std::string& key);
  void setImage(const Ref<Image>& image, const std::string& key);
  void removeImageForKey(const std::string& key);
  // Forgets the memory layer only (the files stay), as a memory warning would.
  void clearMemory();
  std::string folder() const;

  static std::string fileNameForKey(const std::string& key);

 private:
  // The images set and not yet written, by key; shared with the images' listeners, which may
  // outlive the cache.
  struct Waiting {
    std::mutex mu;
    std::map<std::string, const Image*> images;
  };
  class FileWriter;

  std::string name_;
  std::mutex mu_;
  std::map<std::string, Ref<Image>> memory_;
  std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
};

}  // namespace ui
