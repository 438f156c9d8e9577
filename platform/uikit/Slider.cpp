/*
 * Paints the slider from its range and value_ in back-to-front order, so the filled part covers
 * the track and the thumb covers both.
 */
#include "platform/uikit/Slider.h"

#include "platform/graphics/Canvas.h"

namespace ui {

void Slider::drawRect(Canvas& canvas, Rect rect) {
  // The control never paints outside the frame it was given.
  canvas.save();
  canvas.clipToRect(rect);
  double span = maximumValue - minimumValue;
  // An empty or reversed range puts the thumb at the left end instead of dividing by zero.
  double share = span > 0 ? (value_ - minimumValue) / span : 0;
  const double thumb = 28;
  // Half a thumb is kept free at each end: a 200-point frame at share 0.5 gives left 14, width 172
  // and x 100.
  double left = rect.minX() + thumb / 2, width = rect.width() - thumb;
  double x = left + share * width, y = rect.midY();
  canvas.beginPath();
  canvas.addRoundedRect(Rect(left, y - 2, width, 4), 2);
  canvas.setFillColor(Color::colorWithWhite(0.85));
  canvas.fillPath();
  canvas.beginPath();
  canvas.addRoundedRect(Rect(left, y - 2, x - left, 4), 2);
  canvas.setFillColor(effectiveTintColor().value_or(Color::colorWithRed(0, 122 / 255.0, 1)));
  canvas.fillPath();
  canvas.beginPath();
  canvas.addEllipse(Rect(x - thumb / 2, y - thumb / 2, thumb, thumb));
  canvas.setFillColor(Color::whiteColor());
  canvas.fillPath();
  canvas.beginPath();
  // The inset of half the line width keeps the stroke's outer edge on the thumb's edge.
  canvas.addEllipse(Rect(x - thumb / 2 + 0.25, y - thumb / 2 + 0.25, thumb - 0.5, thumb - 0.5));
  canvas.setLineWidth(0.5);
  canvas.setStrokeColor(Color::colorWithWhite(0, 0.2));
  canvas.strokePath();
  canvas.restore();
}

}  // namespace ui
