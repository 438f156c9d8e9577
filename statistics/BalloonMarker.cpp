/*
 * Draws a filled balloon with a text label and an arrow whose tip is the marked point.
 * refreshContent() turns the entry's y value into a label, and setLabel() measures it and sets the
 * size, so both come before draw(). draw() asks offsetForDrawingAtPoint() how far to shift the
 * balloon to fit the chart, then picks the outline from that shift.
 */
#include "statistics/BalloonMarker.h"

#include <algorithm>
#include <charconv>

#include "platform/charts/ChartView.h"
#include "platform/graphics/Canvas.h"

BalloonMarker::BalloonMarker(ui::Color color, ui::Font font, ui::Color textColor,
                             ui::EdgeInsets insets)
    : color(color), font(std::move(font)), textColor(textColor), insets(insets) {}

void BalloonMarker::setLabel(const std::optional<std::string>& text) {
  label_ = text;
  labelSize_ = text ? font.sizeOfText(*text) : ui::Size{0, 0};
  // The insets surround the text, and minimumSize is the lower bound even without a label.
  size.width = std::max(minimumSize.width, labelSize_.width + insets.left + insets.right);
  size.height = std::max(minimumSize.height, labelSize_.height + insets.top + insets.bottom);
}

std::string BalloonMarker::shortestNumberText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "";
  std::string text(buffer, end);
  // Whole numbers get a decimal part: 3 becomes "3.0". Text with a point or exponent, "inf" and
  // "nan" stay unchanged.
  if (text.find_first_of(".einf") == std::string::npos) text += ".0";
  return text;
}

void BalloonMarker::refreshContent(const Ref<charts::ChartEntry>& entry,
                                   const charts::ChartHighlight&) {
  // A null entry leaves the previous label in place.
  if (entry) setLabel(shortestNumberText(entry->y));
}

ui::Point BalloonMarker::offsetForDrawingAtPoint(ui::Point p) {
  ui::Point o = offset;
  double w = size.width, h = size.height;
  if (w == 0 && image) w = image->size().width;
  if (h == 0 && image) h = image->size().height;
  // The default place is centred above the point, with the bottom edge on it.
  const ui::Point origin{p.x - w / 2, p.y - h};
  if (origin.x + o.x < 0) {
    o.x = kPadding - origin.x;
  } else if (chartView && origin.x + w + o.x > chartView->bounds().width()) {
    // With a chart 300 wide, w 60, p.x 290 and no offset, origin.x is 240 + 20 = 260 and the right
    // edge 320. The shift of -20 - kPadding puts that edge at 300 - kPadding.
    o.x = chartView->bounds().width() - origin.x - w - kPadding;
  }
  if (origin.y + o.y < 0) {
    // No room above, so the balloon flips: its top lands kPadding below the point.
    o.y = h + kPadding;
  } else if (chartView && origin.y + h + o.y > chartView->bounds().height()) {
    o.y = chartView->bounds().height() - origin.y - h - kPadding;
  }
  return o;
}

void BalloonMarker::draw(ui::Canvas& canvas, ui::Point p) {
  if (!label_) return;
  const ui::Point o = offsetForDrawingAtPoint(p);
  const double w = size.width, h = size.height;
  const double x = p.x + o.x - w / 2, y = p.y + o.y - h;
  const double aw = arrowSize.width, ah = arrowSize.height;
  canvas.save();
  canvas.setFillColor(color);
  canvas.beginPath();
  // A positive vertical shift selects the outline with the arrow on the top edge.
  lastBelow_ = o.y > 0;
  if (lastBelow_) {
    canvas.moveTo(x, y + ah);
    canvas.lineTo(x + (w - aw) / 2, y + ah);
    // The tip stays at the point itself, even when the body was shifted sideways.
    canvas.lineTo(p.x, p.y);
    canvas.lineTo(x + (w + aw) / 2, y + ah);
    canvas.lineTo(x + w, y + ah);
    canvas.lineTo(x + w, y + h);
    canvas.lineTo(x, y + h);
    canvas.lineTo(x, y + ah);
  } else {
    canvas.moveTo(x, y);
    canvas.lineTo(x + w, y);
    canvas.lineTo(x + w, y + h - ah);
    canvas.lineTo(x + (w + aw) / 2, y + h - ah);
    canvas.lineTo(p.x, p.y);
    canvas.lineTo(x + (w - aw) / 2, y + h - ah);
    canvas.lineTo(x, y + h - ah);
    canvas.lineTo(x, y);
  }
  canvas.closePath();
  canvas.fillPath(false);
  lastBalloon_ = ui::Rect(x, y, w, h);
  // Below the point the arrow takes up the top strip, so the text starts lower by its height.
  const double top = insets.top + (lastBelow_ ? ah : 0);
  lastText_ = ui::Rect(x, y + top, w, h - insets.top - insets.bottom);
  canvas.drawText(*label_, lastText_, font, textColor, ui::TextAlignment::Center);
  canvas.restore();
}
