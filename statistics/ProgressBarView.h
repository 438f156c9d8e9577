// A horizontal progress bar: an outer (frame) colour, the filled part in the fill colour and the
// rest in the empty colour. Any progress may be stored; it is drawn as 0 below 0 and as 1 above 1.
// Main thread only.
#pragma once
#include "platform/uikit/View.h"

class ProgressBarView : public ui::View {
 public:
  using ui::View::View;
  std::string kind() const override { return "ProgressBarView"; }

  ui::Color outerColor = ui::Color::clearColor();
  ui::Color innerColor = ui::Color::clearColor();
  ui::Color emptyColor = ui::Color::clearColor();
  float progress = 0;

  // The share actually drawn filled, 0 to 1.
  double drawnProgress() const;
  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;
};
