// A screen's entry in the tab bar: title, images, badge. Main thread only.
#pragma once
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace ui {

class TabBarItem {
 public:
  std::string title;
  // What the item is called when it shows no title: read out instead of its image.
  std::string accessibilityLabel;
  Ref<Image> image;
  Ref<Image> selectedImage;
  std::optional<std::string> badgeValue;
  int tag = 0;
  bool enabled = true;
  EdgeInsets imageInsets;
};

}  // namespace ui
