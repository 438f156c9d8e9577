// A line (or lines) of text, drawn as the phone draws a label: at its font's size; smaller only
// when it adjusts its font size to fit the width, and never below its minimum scale factor or
// minimum font size (three quarters of its size when it names neither); what still does not fit
// is cut as its line break mode says, several lines wrapping within their count. The Font metric
// model decides all of it (fitted), and drawing shows exactly that. Main thread only.
#pragma once
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextFit.h"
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
  LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
  bool adjustsFontSizeToFitWidth = false;
  double minimumScaleFactor = 0;
  double minimumFontSize = 0;  // read when there is no minimum scale factor
  bool highlighted = false;
  bool enabled = true;

  // What the label asks of its text, and the text as it shows in `room` (its bounds by default).
  TextFitRule fitRule() const;
  FittedText fitted(Size room) const;
  FittedText fitted() const { return fitted(bounds().size); }

  Size sizeThatFits(Size size) const override;
  void drawRect(Canvas& canvas, Rect rect) override;
};

}  // namespace ui
