// The plate a coach mark's caption stands on: an opaque rounded panel over whatever the dimmed
// screen shows there, so the caption reads over rows and texts, with the drawn "Continue" button
// at the foot. It draws only; the coach marks view owns it, places it and takes the taps.
// Main thread only.
#pragma once
#include "platform/uikit/View.h"

class CoachMarkPlate : public ui::View {
 public:
  CoachMarkPlate();
  std::string kind() const override { return "CoachMarkPlate"; }

  // Where the button is drawn, in the plate's own coordinates.
  ui::Rect buttonFrame;

  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;
};
