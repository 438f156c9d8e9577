#include "Classes/UI/Common/CoachMarksView.h"

#include "Classes/UI/Common/CoachMarkPlate.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Localization.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/Button.h"

namespace {
constexpr double kDim = 0.65;        // how dark the screen around the mark turns
constexpr double kCutOutMargin = 4;  // the cut-out's room around the marked rectangle
constexpr double kCutOutRadius = 8;
constexpr double kButtonWidth = 120, kButtonHeight = 36, kGap = 10;
constexpr double kPlatePadding = 10;  // the plate's room round the caption and the button
}  // namespace

CoachMarksView::CoachMarksView(ui::Rect frame, std::vector<Mark> marks)
    : ui::View(frame), marks_(std::move(marks)) {
  // The dimming is drawn around the cut-out, so the view itself has no background.
  backgroundColor = ui::Color::clearColor();
  plate = std::make_shared<CoachMarkPlate>();
  addSubview(plate);
  captionLabel = std::make_shared<ui::Label>(ui::Rect(20, 0, frame.width() - 40, 60));
  captionLabel->textColor = ui::Color::whiteColor();
  captionLabel->numberOfLines = 0;
  captionLabel->textAlignment = ui::TextAlignment::Center;
  captionLabel->backgroundColor = ui::Color::clearColor();
  addSubview(captionLabel);
  // A tap anywhere on the overlay moves on: one clear button over all of it, named after the
  // button drawn under the caption.
  auto tapArea = std::make_shared<ui::Button>(ui::ButtonType::Custom, bounds());
  tapArea->accessibilityLabel = L("Continue");
  tapArea->addTarget(ui::kTouchUpInside, [this](ui::Control&) { next(); });
  addSubview(tapArea);
  hidden = true;
}

void CoachMarksView::start() {
  current_ = -1;
  hidden = false;
  next();
}

ui::Rect CoachMarksView::cutOut() const {
  if (current_ < 0) return ui::Rect();
  return marks_[size_t(current_)].rect.insetBy(-kCutOutMargin, -kCutOutMargin);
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
  const ui::Rect hole = cutOut();
  // At least 60 points, and as many lines as the caption takes at this width.
  const double width = frame().width() - 40;
  const double height =
      std::max(60.0, std::ceil(captionLabel->font.sizeOfText(mark.caption, width).height));
  // Under the rectangle, or above it when the caption and the button would leave the screen.
  const double block = height + kGap + kButtonHeight;
  double top = hole.maxY() + kGap;
  if (top + block > frame().height() - kGap) top = std::max(kGap, hole.minY() - kGap - block);
  captionLabel->setFrame(ui::Rect(20, top, width, height));
  continueFrame_ = ui::Rect(std::round(frame().width() / 2 - kButtonWidth / 2),
                            top + height + kGap, kButtonWidth, kButtonHeight);
  // The caption and its button stand on a plate of their own, so they read over whatever the
  // dimmed screen shows under them.
  const ui::Rect plateFrame(20 - kPlatePadding, top - kPlatePadding, width + 2 * kPlatePadding,
                            block + 2 * kPlatePadding);
  plate->setFrame(plateFrame);
  plate->buttonFrame = continueFrame_.offsetBy(-plateFrame.x(), -plateFrame.y());
}

std::vector<ui::Rect> CoachMarksView::dimmedRects() const {
  if (current_ < 0) return {};
  const ui::Rect all = bounds();
  const ui::Rect hole = cutOut();
  return {ui::Rect(all.minX(), all.minY(), all.width(), hole.minY() - all.minY()),
          ui::Rect(all.minX(), hole.maxY(), all.width(), all.maxY() - hole.maxY()),
          ui::Rect(all.minX(), hole.minY(), hole.minX() - all.minX(), hole.height()),
          ui::Rect(hole.maxX(), hole.minY(), all.maxX() - hole.maxX(), hole.height())};
}

void CoachMarksView::drawRect(ui::Canvas& canvas, ui::Rect) {
  if (current_ < 0) return;
  const ui::Rect hole = cutOut();
  // The dimming with the mark's rectangle cut out of it.
  canvas.beginPath();
  canvas.addRect(bounds());
  canvas.addRoundedRect(hole, kCutOutRadius);
  canvas.setFillColor(ui::Color::colorWithWhite(0, kDim));
  canvas.fillPath(true);
  // The cut-out's outline, so the rectangle shows on a dark screen too.
  canvas.beginPath();
  canvas.addRoundedRect(hole, kCutOutRadius);
  canvas.setStrokeColor(ui::Color::whiteColor());
  canvas.setLineWidth(2);
  canvas.strokePath();
}
