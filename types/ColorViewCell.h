// The colour row of the type editor: the title and, at the right, a square of the type's colour
// under the cover image. Main thread only.
#pragma once
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/uikit/ImageView.h"

class ColorViewCell : public DefaultViewCell {
 public:
  explicit ColorViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "ColorViewCell"; }

  Ref<ui::View> colorView;
  Ref<ui::ImageView> coverView;

  void setupWithCategory(const Ref<LogCategory>& category);
  void layoutSubviews() override;
};
