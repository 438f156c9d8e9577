// The text-field row of the custom CSV pattern: a field 280 points wide at x 10 in place of the
// title. Main thread only.
#pragma once
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/uikit/TextField.h"

class EditFormatCell : public DefaultViewCell {
 public:
  explicit EditFormatCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "EditFormatCell"; }

  Ref<ui::TextField> nameValueField;
  bool darkKeyboard = false;

  void setupWithValue(const std::string& value) { nameValueField->text = value; }
  void layoutSubviews() override;
};
