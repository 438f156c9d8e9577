// The type row of the activity editor: "Type" with the type's name and coloured icon, or
// "Select activity type" without a type. Main thread only.
#pragma once
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"

class SelectActivityCell : public DefaultViewCell {
 public:
  explicit SelectActivityCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SelectActivityCell"; }
  void setupWithActivityType(const Ref<LogCategory>& type);
  void layoutSubviews() override;
  Ref<PixelPerfectView> iconImageView;
};
