// A row of two buttons side by side, each an image and a title centred in its half (the type
// details' "Bar chart" and "History"). Callers attach the buttons' actions. Main thread only.
#pragma once
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"

class CategoryDetailsActionCell : public DefaultViewCell {
 public:
  explicit CategoryDetailsActionCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "CategoryDetailsActionCell"; }

  Ref<ui::Button> firstButton, secondButton;
  Ref<ui::Label> firstLabel, secondLabel;
  Ref<ui::ImageView> firstImgView, secondImgView;
  Ref<ui::View> firstViewContainer, secondViewContainer;

  void setupWithFirstImage(const Ref<ui::Image>& firstImage, const std::string& firstTitle,
                           const Ref<ui::Image>& secondImage, const std::string& secondTitle);
};
