// A row that is one big button: a centred white title on a red (delete, type 0) or action-coloured
// (type 1) background; other types have no button look. Main thread only.
#pragma once
#include "platform/uikit/Label.h"
#include "platform/uikit/TableViewCell.h"

class ActionViewCell : public ui::TableViewCell {
 public:
  static constexpr int kActionTypeDelete = 0;
  static constexpr int kActionTypeAction = 1;

  explicit ActionViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "ActionViewCell"; }

  Ref<ui::Label> actionLabel;
  int actionType() const { return actionType_; }
  void setActionType(int type);
  std::string title() const { return actionLabel->text; }
  void setTitle(const std::string& title) { actionLabel->text = title; }
  // The stretchable button image of the current type (none for other types).
  const Ref<ui::Image>& buttonImage() const { return buttonImage_; }

  void layoutSubviews() override;

 private:
  int actionType_ = 0;
  Ref<ui::Image> buttonImage_;
  Ref<ui::ImageView> buttonImageView_;
};
