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
  // Whether the field takes the whole row after its title instead of the phone's 230 points (a
  // tablet's wide rows would leave a long name cut beside empty room).
  bool fillsRow = false;

  void setupWithName(const std::string& name) { nameValueField->text = name; }
  void layoutSubviews() override;
};
