/*
 * Lays out and draws bars that lie on their side, with x running down the view and y running
 * across it. prepare() reserves room for the labels and sets content_; down() and across() then
 * map values into that rectangle, and entryXAt() turns a touch back into an x value. Drawing and
 * touches share this mapping, so a change to down() needs the matching change in entryXAt().
 */
#include "platform/charts/HorizontalBarChartView.h"

#include <algorithm>
#include <cmath>

#include "platform/charts/BarChartDataSet.h"
#include "platform/graphics/Canvas.h"

namespace charts {

// The smallest visible x lands on the top edge. With content_ starting at 10 and 200 high, and x
// from 0 to 4 visible, x 1 gives 10 + 1 / 4 * 200 = 60.
double HorizontalBarChartView::down(double x) const {
  return content_.minY() + (x - visibleXMin()) / (visibleXMax() - visibleXMin()) * content_.height();
}

double HorizontalBarChartView::across(double y) const {
  return content_.minX() + (y - visibleYMin()) / (visibleYMax() - visibleYMin()) * content_.width();
}

ui::Point HorizontalBarChartView::pixelForEntry(double x, double y) {
  if (hasDisplayableData()) prepareAll();
  return entryPoint(x, y);
}

void HorizontalBarChartView::prepare() {
  BarLineChartView::prepare();
  // The category labels take the left side, the values the bottom.
  double left = 0, bottom = 0;
  if (xAxis.enabled && xAxis.drawLabelsEnabled) {
    for (const std::string& label : xAxis.labels)
      left = std::max(left, xAxis.labelFont.widthOfText(label) + 6);
  }
  if (leftAxis.enabled && leftAxis.drawLabelsEnabled) bottom = leftAxis.labelFont.lineHeight() + 4;
  const ui::Rect b = bounds();
  // At least 1 each way, since entryXAt() divides by the height. A width of 300 with minOffset 10
  // and left 40 leaves 240, starting at 50.
  content_ = ui::Rect(minOffset + left, minOffset,
                      std::max(1.0, b.width() - 2 * minOffset - left),
                      std::max(1.0, b.height() - 2 * minOffset - bottom - legendHeight()));
}

void HorizontalBarChartView::drawChart(ui::Canvas& canvas) {
  if (drawGridBackgroundEnabled) {
    canvas.setFillColor(gridBackgroundColor);
    canvas.fillRect(content_);
  }
  canvas.save();
  canvas.clipToRect(content_);
  // Bars start at zero, or at the nearer visible edge when zero is out of range: with 20 to 100
  // visible they start at 20.
  const double base = across(std::clamp(0.0, visibleYMin(), visibleYMax()));
  auto parts = data()->parts();
  for (size_t di = 0; di < parts.size(); ++di) {
    const double half = barWidthOf(int(di)) / 2;
    for (size_t si = 0; si < parts[di]->dataSets.size(); ++si) {
      const auto& set = parts[di]->dataSets[si];
      // This check also makes the static_cast below valid.
      if (!set || set->kind() != DataSetKind::Bar) continue;
      const double alpha = static_cast<const BarChartDataSet&>(*set).highlightAlpha;
      for (size_t i = 0; i < set->entries.size(); ++i) {
        const ChartEntry& e = *set->entries[i];
        const double top = down(e.x - half), end = across(e.y);
        // A negative value ends left of base, so the smaller position is the left edge and the
        // width is taken absolute.
        ui::Rect bar(std::min(base, end), top, std::fabs(end - base), down(e.x + half) - top);
        canvas.setFillColor(set->colorAt(i));
        canvas.fillRect(bar);
        if (isHighlighted(int(di), int(si), int(i))) {
          canvas.setFillColor(set->highlightColor.colorWithAlphaComponent(alpha));
          canvas.fillRect(bar);
        }
      }
    }
  }
  // The labels lie outside content_, so the clip has to be lifted before they are drawn.
  canvas.restore();
  if (xAxis.enabled && xAxis.drawLabelsEnabled) {
    const ui::Font& f = xAxis.labelFont;
    for (size_t i = 0; i < xAxis.entries.size() && i < xAxis.labels.size(); ++i) {
      const double y = down(xAxis.entries[i]);
      if (y < content_.minY() - 0.5 || y > content_.maxY() + 0.5) continue;
      const double w = content_.minX() - 4;
      canvas.drawText(xAxis.labels[i], ui::Rect(0, y - f.lineHeight() / 2, w, f.lineHeight()), f,
                      xAxis.labelTextColor, ui::TextAlignment::Right);
    }
  }
  if (leftAxis.enabled && leftAxis.drawLabelsEnabled) {
    const ui::Font& f = leftAxis.labelFont;
    for (size_t i = 0; i < leftAxis.entries.size() && i < leftAxis.labels.size(); ++i) {
      const double w = f.widthOfText(leftAxis.labels[i]) + 2;
      canvas.drawText(leftAxis.labels[i],
                      ui::Rect(across(leftAxis.entries[i]) - w / 2, content_.maxY() + 2, w,
                               f.lineHeight()),
                      f, leftAxis.labelTextColor, ui::TextAlignment::Center);
    }
  }
}

double HorizontalBarChartView::entryXAt(ui::Point p) {
  return visibleXMin() + (p.y - content_.minY()) / content_.height() * (visibleXMax() - visibleXMin());
}

}  // namespace charts
