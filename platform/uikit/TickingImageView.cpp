/*
 * Draws a picture of a running count and remakes it lazily: a draw first renews the picture and
 * words if the phase-shifted second has changed, then lowers a process-wide minimum from which the
 * caller learns when to draw again.
 */
#include "platform/uikit/TickingImageView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/Clock.h"

namespace ui {

namespace {

unsigned long& draws() {
  static unsigned long count = 0;
  return count;
}

double& soonest() {
  static double at = std::numeric_limits<double>::infinity();
  return at;
}

}  // namespace

TickingImageView::TickingImageView(Picture picture, Words words, double phase)
    : picture_(std::move(picture)), words_(std::move(words)), phase_(phase) {
  refresh(Clock::now());
  if (image) setFrame(Rect(Point{}, image->size()));
}

void TickingImageView::refresh(Date now) {
  // Taking the phase off before the floor makes the count turn at the phase: with 0.25, times from
  // 10.25 up to 11.25 give second 10.
  const auto second = (long long)std::floor(now.timeIntervalSince1970() - phase_);
  if (made_ && second == second_) return;
  made_ = true;
  second_ = second;
  if (picture_) image = picture_(now);
  if (words_) accessibilityLabel = words_(now);
}

void TickingImageView::drawRect(Canvas& canvas, Rect rect) {
  ++draws();
  refresh(Clock::now());
  // Second 10 at phase 0.25 ends at 11.25.
  soonest() = std::min(soonest(), double(second_ + 1) + phase_);
  ImageView::drawRect(canvas, rect);
}

unsigned long TickingImageView::drawCount() { return draws(); }

double TickingImageView::nextChange() { return soonest(); }

void TickingImageView::forgetNextChange() { soonest() = std::numeric_limits<double>::infinity(); }

double TickingImageView::phaseOf(Date reference) {
  const double t = reference.timeIntervalSince1970();
  return t - std::floor(t);
}

}  // namespace ui
