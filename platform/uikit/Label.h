// A line (or lines) of text. Its measured size follows the Font metric model; drawing uses the
// canvas's text stand-in. Main thread only.
#pragma once
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/uikit/View.h"

namespace ui {

class Label : public View {
 public:
  using View::View;
  std::string kind() const override { return "Label"; }

  std::string text;
  Font font = Font::systemFontOfSize(17);
  Color textColor = Color::blackColor();
  std::optional<Color> highlightedTextColor;
  std::optional<Color> shadowColor;
  Size shadowOffset{0, -1};
  TextAlignment textAlignment = TextAlignment::Left;
  int numberOfLines = 1;  // 0: as many as needed
  bool adjustsFontSizeToFitWidth = false;
  double minimumScaleFactor = 0;
  bool highlighted = false;
  bool enabled = true;

  Size sizeThatFits(Size size) const override;
  void drawRect(Canvas& canvas, Rect rect) override;
};

}  // namespace ui
