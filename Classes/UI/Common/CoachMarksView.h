// A one-time hint over the whole tab bar controller's view: rectangles with captions shown one
// after another. The screen is dimmed except for the marked rectangle, which is cut out of the
// dimming and outlined; the caption stands beside it on a plate, with a drawn "Continue" button
// under it.
// A tap anywhere moves to the next mark and the last tap removes the overlay.
// Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/uikit/Label.h"
#include "platform/uikit/View.h"

class CoachMarkPlate;

class CoachMarksView : public ui::View {
 public:
  struct Mark {
    ui::Rect rect;
    std::string caption;
  };

  CoachMarksView(ui::Rect frame, std::vector<Mark> marks);
  std::string kind() const override { return "CoachMarksView"; }

  const std::vector<Mark>& marks() const { return marks_; }
  // The mark on show, or -1 before start and after the last one.
  int currentIndex() const { return current_; }
  Ref<ui::Label> captionLabel;
  // The panel under the caption and the drawn "Continue" button.
  Ref<CoachMarkPlate> plate;
  // Where the "Continue" button is drawn (a tap anywhere continues; this shows how).
  ui::Rect continueFrame() const { return continueFrame_; }

  void start();
  // The person taps the overlay.
  void next();

  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;
  // The dimming: the bands around the cut-out.
  std::vector<ui::Rect> dimmedRects() const override;

 private:
  ui::Rect cutOut() const;

  std::vector<Mark> marks_;
  int current_ = -1;
  ui::Rect continueFrame_;
};
