// One row of the icon grid: itemsPerRow buttons, each showing one icon identifier; a tap reports
// the identifier, a long press asks to delete it. Surplus buttons of a short last row are hidden.
// Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Button.h"

class SelectIconCellDelegate {
 public:
  virtual ~SelectIconCellDelegate() = default;
  virtual int itemsPerRow() = 0;
  virtual void didSelectIcon(const std::string&) {}
  virtual void didDeleteIcon(const std::string&) {}
};

class SelectIconCell : public AbstractGroupedCell {
 public:
  explicit SelectIconCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SelectIconCell"; }

  SelectIconCellDelegate* delegate = nullptr;  // not owned: the icon picker
  std::vector<Ref<ui::Button>> iconButtons;

  const std::vector<std::string>& icons() const { return icons_; }
  void setIcons(const std::vector<std::string>& icons);
  void colorButtonPressed(const ui::Button& button);
  // The person holds a finger on a button.
  void longPress(const ui::Button& button);

  static double buttonWidthWithItemsPerRow(int itemsPerRow);
  void layoutSubviews() override;

 private:
  void updateButtonsWithItemsPerRow(int itemsPerRow);
  Ref<ui::Button> getButtonWithWidth(double width, int index);
  std::vector<std::string> icons_;
};
