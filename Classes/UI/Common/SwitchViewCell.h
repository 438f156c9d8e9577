// A row with a title and an on/off switch at the right; the caller wires the switch.
// Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Switch.h"

class SwitchViewCell : public AbstractGroupedCell {
 public:
  explicit SwitchViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SwitchViewCell"; }

  Ref<ui::Label> titleLabel;
  Ref<ui::Switch> switchControl;

  void layoutSubviews() override;
};
