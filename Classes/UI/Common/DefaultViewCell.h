// The grouped row most screens use: a title at the left and a right-aligned detail. Disabling the
// row dims both labels. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"

class DefaultViewCell : public AbstractGroupedCell {
 public:
  explicit DefaultViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "DefaultViewCell"; }

  Ref<ui::Label> titleLabel;
  Ref<ui::Label> detailLabel;
  // How far left of its place the detail label sits, kept through every layout (a row that puts
  // an icon after the detail moves it aside for good).
  double detailShift = 0;
  // The widest the detail grows to within the room its title leaves it.
  double detailMaxWidth = 180;

  virtual void setUserInteractionEnabled(bool enabled);
  void layoutSubviews() override;

 private:
  // How much the last layout narrowed the title to leave the detail its text (given back first
  // at the next one, so the title's own frame stays the base).
  double titleSqueeze_ = 0;
};
