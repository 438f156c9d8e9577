/*
 * Paints the switch as a capsule with a round thumb, both sized from the rectangle's height and
 * coloured or placed by on_.
 */
#include "platform/uikit/Switch.h"

#include "platform/graphics/Canvas.h"

namespace ui {

void Switch::drawRect(Canvas& canvas, Rect rect) {
  // The control never paints outside the frame it was given.
  canvas.save();
  canvas.clipToRect(rect);
  canvas.beginPath();
  canvas.addRoundedRect(rect, rect.height() / 2);
  canvas.setFillColor(on_ ? onTintColor.value_or(Color::colorWithRed(0.3, 0.85, 0.39))
                          : Color::colorWithWhite(0.9));
  canvas.fillPath();
  // Two points stay free around the thumb: at 51 by 31 it is 27 wide, with x at 22 when on and 2
  // when off.
  double d = rect.height() - 4;
  double x = on_ ? rect.maxX() - d - 2 : rect.minX() + 2;
  canvas.beginPath();
  canvas.addEllipse(Rect(x, rect.minY() + 2, d, d));
  canvas.setFillColor(thumbTintColor.value_or(Color::whiteColor()));
  canvas.fillPath();
  canvas.restore();
}

}  // namespace ui
