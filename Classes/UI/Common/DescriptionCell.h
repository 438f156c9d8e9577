// A choice row: title, right-aligned detail, an optional wrapped description below the title,
// and a check mark the accessory type shows (any type but none ticks it). Disabling the row dims
// its three labels. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"

class DescriptionCell : public AbstractGroupedCell {
 public:
  explicit DescriptionCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "DescriptionCell"; }

  Ref<ui::Label> titleLabel;
  Ref<ui::Label> detailLabel;
  Ref<ui::Label> descriptionLabel;
  Ref<ui::ImageView> imgViewCheckmark;

  // Shows the description under the title and keeps the title at the top of the taller row.
  void setupWithDescription(const std::string& description);
  // Height of the description wrapped in its label's width.
  static double labelHeightForDescription(const std::string& description);
  // The row height for a description: its height plus the title's band (37) and 7 below.
  static double cellHeightForDescription(const std::string& description);

  void setAccessoryType(ui::TableViewCellAccessoryType type) override;
  virtual void setUserInteractionEnabled(bool enabled);
  void layoutSubviews() override;

 private:
  bool hasDescription_ = false;
};
