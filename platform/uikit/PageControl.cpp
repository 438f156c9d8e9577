/*
 * Draws a row of dots, one for each page, with the current page in its own colour.
 */
#include "platform/uikit/PageControl.h"

#include "platform/graphics/Canvas.h"

namespace ui {

void PageControl::drawRect(Canvas& canvas, Rect rect) {
  if (numberOfPages <= 0 || (hidesForSinglePage && numberOfPages == 1)) return;
  // 7-point dots, 16 points from centre to centre, the row centred in the control.
  const double dot = 7, step = 16;
  // The first dot's centre: for 3 pages it is midX - 16 * 2 / 2, 16 points left of the middle, so
  // the second dot sits exactly on it.
  double x = rect.midX() - step * (numberOfPages - 1) / 2;
  for (int i = 0; i < numberOfPages; ++i, x += step) {
    Color colour = i == currentPage
                       ? currentPageIndicatorTintColor.value_or(Color::whiteColor())
                       : pageIndicatorTintColor.value_or(Color::colorWithWhite(1, 0.2));
    canvas.beginPath();
    canvas.addEllipse(Rect(x - dot / 2, rect.midY() - dot / 2, dot, dot));
    canvas.setFillColor(colour);
    canvas.fillPath();
  }
}

}  // namespace ui
