// The icon row of the type editor: the title and, at the right, the type's icon in its colour.
// Main thread only.
#pragma once
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"

class IconViewCell : public DefaultViewCell {
 public:
  explicit IconViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "IconViewCell"; }

  Ref<PixelPerfectView> iconImageView;

  // Shows the icon of the item's imageGuid (the question mark when it names no image) tinted in
  // the item's colour; without an imageGuid the previous image stays.
  void setupWithCategory(const Ref<LogCategory>& category);
  void layoutSubviews() override;
};
