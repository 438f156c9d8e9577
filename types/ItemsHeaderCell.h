// The header row of a group's item list: the title "Items" with Add and Edit, replaced by Save
// and Cancel while the items are edited. The screen attaches the buttons' actions.
// Main thread only.
#pragma once
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/uikit/Button.h"

class ItemsHeaderCell : public DefaultViewCell {
 public:
  explicit ItemsHeaderCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "ItemsHeaderCell"; }

  Ref<ui::Button> btnAdd, btnEdit, btnUpdate, btnCancel;

  void setupChildrenHeaderButtons();
};
