// One button of the type grid: a type's icon and name, a group's icon, name and member count in
// a corner badge, or the back button out of a group. The row (SelectCategoryViewCell) fills it;
// the corner frames follow the button's width on every layout. Main thread only.
#pragma once
#include <string>

#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

class SelectCategoryButton : public ui::Button {
 public:
  explicit SelectCategoryButton(ui::Rect frame);
  std::string kind() const override { return "SelectCategoryButton"; }

  // Height of the type-name line: 15 on tablets, 12 otherwise.
  static double typeFontHeight();

  // Disabled, no images, no texts.
  void clear();
  void layoutSubviews() override;

  Ref<ui::ImageView> categoryImageView;
  Ref<ui::ImageView> separatorImageView;  // only with the older (non-flat) themes
  Ref<ui::ImageView> countCornerImageView;
  Ref<ui::Label> categoryLabel;
  Ref<ui::Label> countLabel;

  ui::Rect frameForCornerImgDefault;
  ui::Rect frameForCornerImgRightTop;
  ui::Rect frameForCornerImgRightMiddle;
  ui::Rect frameForCountLblDefault;
  ui::Rect frameForCountLblRightTop;

 private:
  void setFramesForWidth(double w);
};
