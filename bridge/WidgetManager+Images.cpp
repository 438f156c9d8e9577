// The widget manager's icons: the only part of it that draws, kept apart so that the processes that
// only read and write activities do not load the drawing libraries.
#include <filesystem>

#include "Classes/Service/ImageManager.h"
#include "bridge/UIImageWidgetExtension.h"
#include "bridge/WidgetManager.h"
#include "bridge/WidgetType.h"
#include "platform/foundation/Home.h"
#include "platform/uikit/ImageNamed.h"

std::string WidgetManager::customImagesPath() {
  const std::string container = Home::appGroup();
  if (container.empty()) return "";
  return (std::filesystem::path(container) / "custom_images").string();
}

std::string WidgetManager::pathForCustomImageGuid(const std::string& name) {
  const std::string folder = customImagesPath();
  if (folder.empty() || !ImageManager::isValidIconName(name)) return "";
  return (std::filesystem::path(folder) / name).string();
}

Ref<ui::Image> WidgetManager::imageForType(const Ref<WidgetType>& type) {
  if (!type) return nullptr;
  return imageForGuid(type->imageGuid, static_cast<int32_t>(type->color));
}

Ref<ui::Image> WidgetManager::imageForGuid(const std::optional<std::string>& iconReference,
                                           int32_t color) {
  const std::string name = iconName(iconReference);
  Ref<ui::Image> image;
  if (!ImageManager::isValidIconName(name)) {
    // Outside text never becomes a path: an unusable reference shows the question mark.
    image = ui::imageNamed("icon-question.png");
  } else if (name.size() < 21) {
    image = ui::imageNamed(name);
    if (!image) image = ui::imageNamed("cat_1.png");
  } else {
    image = ui::Image::imageWithContentsOfFile(pathForCustomImageGuid(name));
    // A deleted custom icon shows the question mark, as the application shows it.
    if (!image) image = ui::imageNamed("icon-question.png");
  }
  return extensionImageWithIntColor(image, static_cast<uint32_t>(color));
}
