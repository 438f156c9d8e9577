// A row of the More tab: a tinted icon at the left and the title. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/uikit/Label.h"

class MoreViewCell : public AbstractGroupedCell {
 public:
  explicit MoreViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "MoreViewCell"; }

  Ref<PixelPerfectView> imgViewIcon;
  Ref<ui::Label> titleLabel;
  std::string imageName;

  void setupWithTitle(const std::string& title, const std::string& imageName);
};
