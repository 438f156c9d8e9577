// The drawn background of a grouped cell. Flat themes paint a plain colour (the selection colour
// when selected); older themes show a 15-point-wide gradient image with rounded outer corners
// for the row's position, taken from the image service's cache and stretched across the cell.
// The image is rebuilt at every layout, so property changes show at the next layout. Never
// opaque. Main thread only.
#pragma once
#include <optional>

#include "platform/uikit/ImageView.h"
#include "theme/UIImageApplicationTheme.h"

class UICellBackgroundView : public ui::ImageView {
 public:
  explicit UICellBackgroundView(ui::Rect frame = ui::Rect());
  std::string kind() const override { return "UICellBackgroundView"; }

  std::optional<ui::Color> gradientFromColor, gradientToColor;
  bool selected = false;
  bool drawBorders = true;
  bool plain = false;      // square corners
  double insetWidth = -1;  // negative: the default inset (10 pt, 20 pt on pad)

  CellPosition position() const { return position_; }
  void setPosition(CellPosition position) {
    if (position != position_) position_ = position;
  }
  bool isOpaque() const { return false; }

  void layoutSubviews() override;

 private:
  CellPosition position_ = CellPositionSingle;
};
