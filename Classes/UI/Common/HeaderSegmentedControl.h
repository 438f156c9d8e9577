// The themed segmented control of the table headers. Flat themes colour the titles and the
// selected segment; older themes use the theme's segment images and label colours. The title
// attributes are recorded for readers. Main thread only.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/uikit/SegmentedControl.h"

class HeaderSegmentedControl : public ui::SegmentedControl {
 public:
  struct TitleAttributes {
    std::optional<ui::Font> font;
    std::optional<ui::Color> foregroundColor;
    std::optional<ui::Color> shadowColor;
    std::optional<ui::Size> shadowOffset;
  };

  explicit HeaderSegmentedControl(const std::vector<std::string>& items);
  std::string kind() const override { return "HeaderSegmentedControl"; }

  TitleAttributes normalTitleAttributes, selectedTitleAttributes;
  std::optional<ui::Color> selectedSegmentTintColor;
  // Background images by state (normal, selected) and the three divider images.
  Ref<ui::Image> normalBackgroundImage, selectedBackgroundImage;
  Ref<ui::Image> dividerSelectedUnselected, dividerUnselectedSelected, dividerUnselectedUnselected;
};
