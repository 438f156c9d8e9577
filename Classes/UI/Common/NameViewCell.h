// A row with a name field at the right of its title; editors read the field back.
// Main thread only.
#pragma once
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/uikit/TextField.h"

class NameViewCell : public DefaultViewCell {
 public:
  explicit NameViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "NameViewCell"; }

  Ref<ui::TextField> nameValueField;
  // Whether the field asks for the dark keyboard (dark themes).
  bool darkKeyboard = false;

  void setupWithName(const std::string& name) { nameValueField->text = name; }
  void layoutSubviews() override;
};
