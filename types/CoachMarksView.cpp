#include "types/CoachMarksView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/Button.h"

CoachMarksView::CoachMarksView(ui::Rect frame, std::vector<Mark> marks)
    : ui::View(frame), marks_(std::move(marks)) {
  backgroundColor = ui::Color::colorWithWhite(0, 0.65);
  captionLabel = std::make_shared<ui::Label>(ui::Rect(20, 0, frame.width() - 40, 60));
  captionLabel->textColor = ui::Color::whiteColor();
  captionLabel->numberOfLines = 0;
  captionLabel->textAlignment = ui::TextAlignment::Center;
  // The caption lies on a plate of its own: under it is the dimmed screen, whose rows' text
  // would otherwise run through the caption's.
  captionLabel->backgroundColor = ui::Color::colorWithWhite(0, 0.85);
  captionLabel->cornerRadius = 8;
  captionLabel->masksToBounds = true;
  addSubview(captionLabel);
  // A tap anywhere on the overlay moves on: one clear button over all of it.
  auto tapArea = std::make_shared<ui::Button>(ui::ButtonType::Custom, bounds());
  tapArea->accessibilityLabel = "Continue";
  tapArea->addTarget(ui::kTouchUpInside, [this](ui::Control&) { next(); });
  addSubview(tapArea);
  hidden = true;
}

void CoachMarksView::start() {
  current_ = -1;
  hidden = false;
  next();
}

void CoachMarksView::next() {
  ++current_;
  if (current_ >= int(marks_.size())) {
    current_ = -1;
    removeFromSuperview();
    return;
  }
  const Mark& mark = marks_[size_t(current_)];
  captionLabel->text = mark.caption;
  const ui::Rect r = mark.rect;
  // At least 60 points, and as many lines as the caption takes at this width with some room
  // around them on the plate.
  const double width = frame().width() - 40;
  const double height = std::max(
      60.0, std::ceil(captionLabel->font.sizeOfText(mark.caption, width - 16).height) + 16);
  captionLabel->setFrame(ui::Rect(20, r.maxY() + 10, width, height));
}
