// The action row of the backup details: two buttons side by side, each an image over a title
// centred in its half ("Send by email" and "Restore"). The screen attaches the actions.
// Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Button.h"

class BackupActionsCell : public AbstractGroupedCell {
 public:
  explicit BackupActionsCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "BackupActionsCell"; }

  Ref<ui::Button> firstButton, secondButton;

  void setupWithFirstImage(const std::string& firstImage, const std::string& firstTitle,
                           const std::string& secondImage, const std::string& secondTitle);
  void layoutSubviews() override;
};
