/*
 * Paints the bar as rounded shapes laid over one another: the outer colour fills the whole
 * rectangle, the empty colour covers all but a one-point rim, and the fill covers the share given
 * by drawnProgress().
 */
#include "statistics/ProgressBarView.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"

double ProgressBarView::drawnProgress() const {
  return std::clamp(double(progress), 0.0, 1.0);
}

void ProgressBarView::drawRect(ui::Canvas& canvas, ui::Rect rect) {
  const double radius = rect.height() / 2;
  canvas.setFillColor(outerColor);
  canvas.beginPath();
  canvas.addRoundedRect(rect, radius);
  canvas.fillPath();
  ui::Rect inner = rect.insetBy(1, 1);
  canvas.setFillColor(emptyColor);
  canvas.beginPath();
  canvas.addRoundedRect(inner, inner.height() / 2);
  canvas.fillPath();
  ui::Rect filled = inner;
  // A 102-wide bar has 100 inside, so progress 0.25 fills 25.
  filled.size.width = inner.width() * drawnProgress();
  if (filled.width() <= 0) return;
  canvas.setFillColor(innerColor);
  canvas.beginPath();
  canvas.addRoundedRect(filled, filled.height() / 2);
  canvas.fillPath();
}
