// One row of the colour palette: six colour buttons under cover images; touching a button
// reports its colour at once (touch down). Main thread only.
#pragma once
#include <vector>

#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"

class SelectColorCellDelegate {
 public:
  virtual ~SelectColorCellDelegate() = default;
  virtual void didSelectColor(const ui::Color& color) = 0;
};

class SelectColorCell : public AbstractGroupedCell {
 public:
  static constexpr int kColorsPerRow = 6;

  explicit SelectColorCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SelectColorCell"; }

  SelectColorCellDelegate* delegate = nullptr;  // not owned: the palette screen
  std::vector<Ref<ui::Button>> colorButtons;
  std::vector<Ref<ui::ImageView>> covers;

  const std::vector<ui::Color>& colors() const { return colors_; }
  void setColors(const std::vector<ui::Color>& colors);
  void colorButtonPressed(const ui::Button& button);

  // The horizontal distance between buttons for the device.
  static double step();
  static double offset();
  // Rounds a colour swatch's corners as its cover image rounds them, so no colour shows outside
  // the cover's outline.
  static void roundLikeCover(ui::View& swatch);

  void layoutSubviews() override;

 private:
  std::vector<ui::Color> colors_;
};
