/*
 * Turns entries into pixels in two stages: a layout that works out ranges and the content
 * rectangle, and a drawing pass that reads them. The layout takes the full data range, cuts the
 * visible window out of it from the scales and the requested starts, computes the axis labels for
 * that window and gives the remaining room to the content. Zooming and scrolling change only
 * scales and starts, which the next layout clamps. Drawing, touch conversion and hit testing share
 * the same linear mapping, so they agree only while the layout is current.
 */
#include "platform/charts/BarLineChartView.h"

#include <algorithm>
#include <cmath>

#include "platform/charts/BarChartDataSet.h"
#include "platform/charts/LineChartDataSet.h"
#include "platform/graphics/Canvas.h"

namespace charts {

namespace {
// Far below real data, so clamping a start with this value gives the beginning of the range.
constexpr double kLowest = -1e300;
// Straight steps per smoothed curve segment; enough for a smooth look at chart sizes.
constexpr int kCurveSteps = 12;

// std::clamp is undefined when the upper bound is below the lower one. That can happen through
// rounding when the window is as wide as the full range; the lower bound then wins.
double clampTo(double v, double lo, double hi) { return std::clamp(v, lo, std::max(lo, hi)); }
}  // namespace

// Viewport

void BarLineChartView::setVisibleXRangeMaximum(double range) {
  // A negative range becomes 0, which means no limit.
  maxVisibleXRange_ = std::max(0.0, range);
}

void BarLineChartView::setVisibleXRangeMinimum(double range) {
  minVisibleXRange_ = std::max(0.0, range);
}

// Turns the visible-range limits into bounds on the scale. With a full range of 30, a maximum of 7
// asks for a scale of at least 30 / 7, about 4.3, and a minimum of 3 for at most 10. The minimum
// is applied last, so it wins when the two conflict, and the floor of 1 wins over both: the window
// is never wider than the full range.
double BarLineChartView::effectiveScaleX() const {
  double full = fullXMax_ - fullXMin_;
  double s = scaleX_;
  if (maxVisibleXRange_ > 0) s = std::max(s, full / maxVisibleXRange_);
  if (minVisibleXRange_ > 0) s = std::min(s, full / minVisibleXRange_);
  return std::max(1.0, s);
}

// Keeps the given value at the same fraction of the window. With a full and visible range of 0 to
// 10, zooming by 2 at x = 4 gives a fraction of 0.4 and a window of 5, so the start is 4 - 0.4 * 5
// = 2 and 4 is still 40% along 2 to 7. Near the ends of the data the clamping of the start may
// shift it.
void BarLineChartView::zoom(double sx, double sy, double xValue, double yValue) {
  if (!hasDisplayableData()) return;
  prepareAll();
  double oldVX = visXMax_ - visXMin_, oldVY = visYMax_ - visYMin_;
  double relX = (xValue - visXMin_) / oldVX, relY = (yValue - visYMin_) / oldVY;
  scaleX_ = std::max(1.0, effectiveScaleX() * sx);
  // Stores the scale with the limits applied, so repeated zooming does not build up a hidden
  // excess, and the start below is computed from the scale the layout will use.
  scaleX_ = effectiveScaleX();
  scaleY_ = std::max(1.0, scaleY_ * sy);
  startX_ = xValue - relX * (fullXMax_ - fullXMin_) / scaleX_;
  startY_ = yValue - relY * (fullYMax_ - fullYMin_) / scaleY_;
  prepareAll();
}

// Visible-range limits still hold after this, because the layout applies them on top of the scale
// of 1.
void BarLineChartView::fitScreen() {
  scaleX_ = scaleY_ = 1;
  startX_ = startY_ = kLowest;
}

// Stored as given and clamped only during layout, so it may be set before there is data.
void BarLineChartView::moveViewToX(double x) { startX_ = x; }

double BarLineChartView::lowestVisibleX() {
  if (hasDisplayableData()) prepareAll();
  return visXMin_;
}

double BarLineChartView::highestVisibleX() {
  if (hasDisplayableData()) prepareAll();
  return visXMax_;
}

bool BarLineChartView::pinch(double scale, ui::Point at) {
  // Written as a negated comparison so that a NaN factor is refused along with zero and negative
  // ones.
  if (!(scaleXEnabled || scaleYEnabled) || !hasDisplayableData() || !(scale > 0)) return false;
  ui::Point v = valueForTouchPoint(at);
  zoom(scaleXEnabled ? scale : 1, scaleYEnabled ? scale : 1, v.x, v.y);
  return true;
}

bool BarLineChartView::doubleTapped(ui::Point at) {
  if (!doubleTapToZoomEnabled || !userInteractionEnabled || !hasDisplayableData()) return false;
  ui::Point v = valueForTouchPoint(at);
  zoom(scaleXEnabled ? 1.4 : 1, scaleYEnabled ? 1.4 : 1, v.x, v.y);
  return true;
}

ui::Point BarLineChartView::pixelForValues(double x, double y) {
  if (hasDisplayableData()) prepareAll();
  return {px(x), py(y)};
}

// The inverse of px and py. Pixels grow downwards and values upwards, so y is measured from the
// bottom edge. Points outside the content are extrapolated, not clamped.
ui::Point BarLineChartView::valueForTouchPoint(ui::Point p) {
  if (hasDisplayableData()) prepareAll();
  double x = visXMin_ + (p.x - content_.minX()) / content_.width() * (visXMax_ - visXMin_);
  double y = visYMin_ + (content_.maxY() - p.y) / content_.height() * (visYMax_ - visYMin_);
  return {x, y};
}

double BarLineChartView::px(double x) const {
  return content_.minX() + (x - visXMin_) / (visXMax_ - visXMin_) * content_.width();
}

double BarLineChartView::py(double y) const {
  return content_.maxY() - (y - visYMin_) / (visYMax_ - visYMin_) * content_.height();
}

// Layout

double BarLineChartView::barWidthOf(int dataIndex) const {
  auto parts = data()->parts();
  return size_t(dataIndex) < parts.size() ? parts[size_t(dataIndex)]->barWidth : 0.85;
}

// Needs data with bounds, since the optional is dereferenced unchecked. Half of the widest bar is
// added on both sides so the outer bars are not cut: entries from 0 to 6 with a width of 0.8 give
// -0.4 to 6.4. A fixed axis limit is taken as it is, without that margin.
void BarLineChartView::computeFullRanges() {
  ChartBounds b = *data()->bounds();
  bool bars = data()->hasBars();
  double half = 0;
  if (bars) {
    for (const ChartData* part : data()->parts()) {
      if (part->hasBars()) half = std::max(half, part->barWidth / 2);
    }
  }
  fullXMin_ = xAxis.axisMinimum.value_or(b.xMin - half);
  fullXMax_ = xAxis.axisMaximum.value_or(b.xMax + half);
  // A single entry without bars has no width, and the mapping divides by it. An entry at x = 3
  // gets the range 2.5 to 3.5.
  if (!(fullXMax_ > fullXMin_)) {
    fullXMin_ -= 0.5;
    fullXMax_ = fullXMin_ + 1;
  }
  // Bars stand on the zero line, so it is always in range when there are bars. The free space
  // above and below is a share of the range between the fixed or data extremes.
  double lo = leftAxis.axisMinimum.value_or(bars ? std::min(b.yMin, 0.0) : b.yMin);
  double hi = leftAxis.axisMaximum.value_or(bars ? std::max(b.yMax, 0.0) : b.yMax);
  double range = hi - lo;
  // Flat data would get no free space from a range of 0, so the size of the value stands in for
  // it, or 1 when the value is 0. A line flat at 5 with both spaces at 0.1 gets the range 4.5 to
  // 5.5.
  if (range <= 0) range = std::fabs(hi) > 0 ? std::fabs(hi) : 1;
  // With no negative bars the lower end stays exactly at zero, so the bars touch the bottom of the
  // chart.
  bool restOnZero = bars && b.yMin >= 0;
  fullYMin_ = leftAxis.axisMinimum || restOnZero ? lo : lo - range * leftAxis.spaceBottom;
  fullYMax_ = leftAxis.axisMaximum ? hi : hi + range * leftAxis.spaceTop;
  if (!(fullYMax_ > fullYMin_)) fullYMax_ = fullYMin_ + 1;
}

// Cuts the visible window out of the full range. For 0 to 30 at scale 3 the window is 10 wide, and
// a requested start of 25 becomes 20. The requested start itself is not overwritten, so it can
// take effect later when the data grows.
void BarLineChartView::clampViewport() {
  double vx = (fullXMax_ - fullXMin_) / effectiveScaleX();
  visXMin_ = clampTo(startX_, fullXMin_, fullXMax_ - vx);
  visXMax_ = visXMin_ + vx;
  double vy = (fullYMax_ - fullYMin_) / scaleY_;
  visYMin_ = clampTo(startY_, fullYMin_, fullYMax_ - vy);
  visYMax_ = visYMin_ + vy;
}

// The order matters: the window depends on the full ranges, the labels on the window, and the side
// offsets on the width of the labels just computed. Both y axes are given the same visible range.
void BarLineChartView::prepare() {
  computeFullRanges();
  clampViewport();
  xAxis.computeAxis(visXMin_, visXMax_);
  leftAxis.computeAxis(visYMin_, visYMax_);
  rightAxis.computeAxis(visYMin_, visYMax_);

  auto yOffset = [](const YAxis& a) {
    bool shown =
        a.enabled && a.drawLabelsEnabled && a.labelPosition == YAxisLabelPosition::OutsideChart;
    return shown ? a.maxLabelWidth() + 4 : 0.0;
  };
  double left = yOffset(leftAxis), right = yOffset(rightAxis);
  double top = 0, bottom = 0;
  if (xAxis.enabled && xAxis.drawLabelsEnabled) {
    double h = xAxis.labelFont.lineHeight() + 4;
    auto pos = xAxis.labelPosition;
    if (pos == XAxisLabelPosition::Top || pos == XAxisLabelPosition::BothSided) top = h;
    if (pos == XAxisLabelPosition::Bottom || pos == XAxisLabelPosition::BothSided) bottom = h;
  }
  ui::Rect b = bounds();
  // The content is kept at least 1 wide and high, however small the view is, because the touch
  // conversion divides by these sizes.
  content_ = ui::Rect(minOffset + left, minOffset + top,
                      std::max(1.0, b.width() - 2 * minOffset - left - right),
                      std::max(1.0, b.height() - 2 * minOffset - top - bottom - legendHeight()));
}

// Starts from an empty list so that repeated calls do not add entries twice. A set shows its first
// colour, and sets without a label are left out.
void BarLineChartView::computeLegend() {
  legend.computedEntries.clear();
  if (!data()) return;
  for (const ChartData* part : data()->parts()) {
    for (const auto& set : part->dataSets) {
      if (set && !set->label.empty())
        legend.computedEntries.push_back({set->label, set->colorAt(0)});
    }
  }
}

// Taps

ui::Point BarLineChartView::entryPoint(double x, double y) { return {px(x), py(y)}; }

double BarLineChartView::entryXAt(ui::Point p) { return valueForTouchPoint(p).x; }

// Takes from each set the entry closest in x to the touch, then keeps the nearest of these within
// maxHighlightDistance. Reading the touched x first also brings the layout up to date for the
// entryPoint calls below.
std::optional<ChartHighlight> BarLineChartView::hitTest(ui::Point p) {
  double xValue = entryXAt(p);
  const bool down = entriesRunDown();
  std::optional<ChartHighlight> best;
  double bestDistance = maxHighlightDistance;
  auto parts = data()->parts();
  for (size_t di = 0; di < parts.size(); ++di) {
    const auto& sets = parts[di]->dataSets;
    for (size_t si = 0; si < sets.size(); ++si) {
      const auto& set = sets[si];
      if (!set || !set->highlightEnabled) continue;
      auto index = set->entryIndexClosestToX(xValue);
      if (!index) continue;
      const ChartEntry& e = *set->entries[*index];
      const ui::Point at = entryPoint(e.x, e.y);
      double distance;
      if (set->kind() == DataSetKind::Bar) {
        // A bar answers for its whole column (its row when lying), so short bars are as easy
        // to hit as long ones.
        const ui::Point edge = entryPoint(e.x + parts[di]->barWidth / 2, e.y);
        // The half width is measured between two mapped points, so it is in pixels and follows the
        // zoom. With a bar centred at 100 and a half of 10, a touch at 115 is 5 away and one at
        // 108 is 0 away, whatever its height.
        const double half = down ? std::fabs(edge.y - at.y) : std::fabs(edge.x - at.x);
        distance = std::max(0.0, std::fabs(down ? p.y - at.y : p.x - at.x) - half);
      } else {
        distance = std::hypot(p.x - at.x, p.y - at.y);
      }
      // An entry exactly at the maximum distance still counts, but on a tie the one found first
      // stays.
      if (distance <= bestDistance && (!best || distance < bestDistance)) {
        bestDistance = distance;
        best = ChartHighlight{e.x, e.y, int(di), int(si), int(*index), at};
      }
    }
  }
  return best;
}

// Maps the entry again, because the viewport may have moved since the tap; the stored point serves
// only when the entry can no longer be found.
ui::Point BarLineChartView::pointForHighlight(const ChartHighlight& h) {
  auto e = entryForHighlight(h);
  return e ? entryPoint(e->x, e->y) : h.drawPoint;
}

// Drawing

void BarLineChartView::drawChart(ui::Canvas& canvas) {
  if (drawGridBackgroundEnabled) {
    canvas.setFillColor(gridBackgroundColor);
    canvas.fillRect(content_);
  }
  canvas.setLineWidth(0.5);
  if (xAxis.enabled && xAxis.drawGridLinesEnabled) {
    canvas.setStrokeColor(xAxis.gridColor);
    for (double v : xAxis.entries) {
      canvas.beginPath();
      canvas.moveTo(px(v), content_.minY());
      canvas.lineTo(px(v), content_.maxY());
      canvas.strokePath();
    }
  }
  // Horizontal grid lines come from one axis only. The right one is used just when the left is
  // disabled, not when only the left grid lines are off.
  const YAxis& gridAxis = leftAxis.enabled ? leftAxis : rightAxis;
  if (gridAxis.enabled && gridAxis.drawGridLinesEnabled) {
    canvas.setStrokeColor(gridAxis.gridColor);
    for (double v : gridAxis.entries) {
      canvas.beginPath();
      canvas.moveTo(content_.minX(), py(v));
      canvas.lineTo(content_.maxX(), py(v));
      canvas.strokePath();
    }
  }
  // Only bars and lines are clipped to the content. The restore must come before the values and
  // axes, whose text may lie outside it.
  canvas.save();
  canvas.clipToRect(content_);
  auto parts = data()->parts();
  for (size_t di = 0; di < parts.size(); ++di) {
    for (size_t si = 0; si < parts[di]->dataSets.size(); ++si) {
      const auto& set = parts[di]->dataSets[si];
      if (!set) continue;
      if (set->kind() == DataSetKind::Bar) drawBars(canvas, int(di), int(si), *set);
      if (set->kind() == DataSetKind::Line) drawLine(canvas, int(di), int(si), *set);
    }
  }
  canvas.restore();
  drawValues(canvas);
  drawAxes(canvas);
}

// The set must be a BarChartDataSet, as the cast is unchecked; drawChart tests the kind first.
void BarLineChartView::drawBars(ui::Canvas& canvas, int di, int si, const ChartDataSet& set) {
  double half = barWidthOf(di) / 2;
  // When zero is out of view the bars grow from the nearer edge: with 5 to 10 visible, from the
  // bottom.
  double base = py(std::clamp(0.0, visYMin_, visYMax_));
  double highlightAlpha = static_cast<const BarChartDataSet&>(set).highlightAlpha;
  for (size_t i = 0; i < set.entries.size(); ++i) {
    const ChartEntry& e = *set.entries[i];
    double l = px(e.x - half), r = px(e.x + half), top = py(e.y);
    // Taking the smaller y and the absolute height keeps the rectangle upright for negative
    // values. With zero at pixel 100 and the value at 120, it starts at 100 and is 20 high.
    ui::Rect bar(l, std::min(top, base), r - l, std::fabs(base - top));
    canvas.setFillColor(set.colorAt(i));
    canvas.fillRect(bar);
    if (isHighlighted(di, si, int(i))) {
      canvas.setFillColor(set.highlightColor.colorWithAlphaComponent(highlightAlpha));
      canvas.fillRect(bar);
    }
  }
}

void BarLineChartView::drawLine(ui::Canvas& canvas, int di, int si, const ChartDataSet& base) {
  const auto& set = static_cast<const LineChartDataSet&>(base);
  // Points are joined by x while the entries stay as they are. The index list leads from a drawn
  // point back to its entry, which the circle colours and highlights below need. The stable sort
  // keeps entries with equal x in their given order.
  std::vector<size_t> order(set.entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return set.entries[a]->x < set.entries[b]->x; });
  std::vector<ui::Point> pts;
  for (size_t i : order) pts.push_back({px(set.entries[i]->x), py(set.entries[i]->y)});
  if (pts.empty()) return;

  auto tracePath = [&] {
    canvas.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) {
      if (set.mode == LineMode::Linear) {
        canvas.lineTo(pts[i].x, pts[i].y);
        continue;
      }
      // At the ends a missing neighbour is replaced by the end point itself, so the first and last
      // segments need no special case.
      const ui::Point& pp = pts[i >= 2 ? i - 2 : 0];
      const ui::Point& prev = pts[i - 1];
      const ui::Point& cur = pts[i];
      const ui::Point& next = pts[std::min(i + 1, pts.size() - 1)];
      double k = set.cubicIntensity;
      ui::Point c1{prev.x + (cur.x - pp.x) * k, prev.y + (cur.y - pp.y) * k};
      ui::Point c2{cur.x - (next.x - prev.x) * k, cur.y - (next.y - prev.y) * k};
      // The handles keep within the heights of the segment's two points, so the curve never
      // shows a value above or below both of them (a peak the data does not have, or a bump
      // between two equal days).
      const double lo = std::min(prev.y, cur.y), hi = std::max(prev.y, cur.y);
      // For pixel heights 0, 10 and 10 with an intensity of 0.2, the first handle of the second
      // segment would be at 10 + 10 * 0.2 = 12; clamped to 10, the segment stays flat.
      c1.y = std::clamp(c1.y, lo, hi);
      c2.y = std::clamp(c2.y, lo, hi);
      // Starts at 1 because the path already stands on the previous point; the last step has t = 1
      // and lands exactly on the current one.
      for (int s = 1; s <= kCurveSteps; ++s) {
        double t = double(s) / kCurveSteps, u = 1 - t;
        double x =
            u * u * u * prev.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * cur.x;
        double y =
            u * u * u * prev.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * cur.y;
        canvas.lineTo(x, y);
      }
    }
  };

  // The fill goes first so the line is drawn over it. The area is closed along the zero line, or
  // along the nearer edge when zero is out of view.
  if (set.drawFilledEnabled) {
    double floor = py(std::clamp(0.0, visYMin_, visYMax_));
    canvas.beginPath();
    tracePath();
    canvas.lineTo(pts.back().x, floor);
    canvas.lineTo(pts.front().x, floor);
    canvas.closePath();
    // The two opacities multiply: a fill alpha of 0.5 on a colour of alpha 0.5 gives 0.25.
    canvas.setFillColor(
        set.fillColor.colorWithAlphaComponent(set.fillAlpha * set.fillColor.alpha()));
    canvas.fillPath();
  }
  // Traced anew, so the stroke follows the data alone without the closing sides of the fill.
  canvas.beginPath();
  tracePath();
  canvas.setLineWidth(set.lineWidth);
  canvas.setStrokeColor(set.colorAt(0));
  canvas.strokePath();

  if (set.drawCirclesEnabled && set.circleRadius > 0) {
    double r = set.circleRadius;
    for (size_t k = 0; k < pts.size(); ++k) {
      canvas.beginPath();
      canvas.addEllipse(ui::Rect(pts[k].x - r, pts[k].y - r, 2 * r, 2 * r));
      canvas.setFillColor(set.circleColorAt(order[k]));
      canvas.fillPath();
      if (set.drawCircleHoleEnabled) {
        canvas.beginPath();
        // A box of side r gives the hole half the radius of the circle.
        canvas.addEllipse(ui::Rect(pts[k].x - r / 2, pts[k].y - r / 2, r, r));
        canvas.setFillColor(set.circleHoleColor);
        canvas.fillPath();
      }
    }
  }
  for (size_t k = 0; k < pts.size(); ++k) {
    if (!isHighlighted(di, si, int(order[k]))) continue;
    canvas.setLineWidth(1);
    canvas.setStrokeColor(set.highlightColor);
    canvas.beginPath();
    canvas.moveTo(pts[k].x, content_.minY());
    canvas.lineTo(pts[k].x, content_.maxY());
    canvas.moveTo(content_.minX(), pts[k].y);
    canvas.lineTo(content_.maxX(), pts[k].y);
    canvas.strokePath();
  }
}

void BarLineChartView::drawValues(ui::Canvas& canvas) {
  for (const ChartData* part : data()->parts()) {
    for (const auto& set : part->dataSets) {
      if (!set || !set->drawValuesEnabled) continue;
      const ui::Font& f = set->valueFont;
      // Keeps the text clear of the point, and above the circle when circles are drawn.
      double lift = 2;
      if (set->kind() == DataSetKind::Line) {
        const auto& line = static_cast<const LineChartDataSet&>(*set);
        if (line.drawCirclesEnabled) lift += line.circleRadius;
      }
      for (const auto& e : set->entries) {
        // Values are drawn without the content clip, so entries scrolled out sideways have to be
        // skipped here.
        if (e->x < visXMin_ || e->x > visXMax_) continue;
        std::string text = set->valueText(e->y, *e);
        if (text.empty()) continue;
        double w = f.widthOfText(text) + 2;
        // The value of a negative bar is placed above the zero line, where it does not cover the
        // bar.
        double top = py(set->kind() == DataSetKind::Bar ? std::max(e->y, 0.0) : e->y);
        canvas.drawText(text,
                        ui::Rect(px(e->x) - w / 2, top - lift - f.lineHeight(), w, f.lineHeight()),
                        f, set->valueTextColor, ui::TextAlignment::Center);
      }
    }
  }
}

void BarLineChartView::drawAxes(ui::Canvas& canvas) {
  canvas.setLineWidth(1);
  if (xAxis.enabled) {
    const ui::Font& f = xAxis.labelFont;
    double lh = f.lineHeight();
    auto pos = xAxis.labelPosition;
    std::vector<double> rows;
    if (pos == XAxisLabelPosition::Bottom || pos == XAxisLabelPosition::BothSided) {
      rows.push_back(content_.maxY() + 2);
    }
    if (pos == XAxisLabelPosition::Top || pos == XAxisLabelPosition::BothSided) {
      rows.push_back(content_.minY() - 2 - lh);
    }
    if (pos == XAxisLabelPosition::BottomInside) rows.push_back(content_.maxY() - 2 - lh);
    if (pos == XAxisLabelPosition::TopInside) rows.push_back(content_.minY() + 2);
    if (xAxis.drawLabelsEnabled) {
      for (size_t i = 0; i < xAxis.entries.size(); ++i) {
        double cx = px(xAxis.entries[i]);
        // Half a pixel of tolerance keeps a label that rounding has pushed just past the edge.
        if (cx < content_.minX() - 0.5 || cx > content_.maxX() + 0.5) continue;
        double w = f.widthOfText(xAxis.labels[i]) + 2;
        // Centred under its point, but never past the view's sides: the first and last labels
        // of a full axis would otherwise show only half their text.
        const double x = std::clamp(cx - w / 2, 0.0, std::max(0.0, bounds().width() - w));
        for (double y : rows) {
          canvas.drawText(xAxis.labels[i], ui::Rect(x, y, w, lh), f, xAxis.labelTextColor,
                          ui::TextAlignment::Center);
        }
      }
    }
    if (xAxis.drawAxisLineEnabled) {
      bool atTop = pos == XAxisLabelPosition::Top || pos == XAxisLabelPosition::TopInside;
      double y = atTop ? content_.minY() : content_.maxY();
      canvas.setStrokeColor(xAxis.axisLineColor);
      canvas.beginPath();
      canvas.moveTo(content_.minX(), y);
      canvas.lineTo(content_.maxX(), y);
      canvas.strokePath();
    }
  }
  // Labels are read by the index of the entries, so there must be one for each entry. Outside
  // labels stand 4 away from the content, the gap that prepare adds to their width.
  auto drawY = [&](const YAxis& a, bool leftSide) {
    if (!a.enabled) return;
    const ui::Font& f = a.labelFont;
    double lh = f.lineHeight();
    bool outside = a.labelPosition == YAxisLabelPosition::OutsideChart;
    if (a.drawLabelsEnabled) {
      for (size_t i = 0; i < a.entries.size(); ++i) {
        double w = f.widthOfText(a.labels[i]) + 2;
        double y = py(a.entries[i]) - lh / 2;
        double x = leftSide ? (outside ? content_.minX() - 4 - w : content_.minX() + 2)
                            : (outside ? content_.maxX() + 4 : content_.maxX() - 2 - w);
        // Text is aligned towards the axis line: right for left-outside and right-inside labels,
        // left for the other two.
        auto align = (leftSide == outside) ? ui::TextAlignment::Right : ui::TextAlignment::Left;
        canvas.drawText(a.labels[i], ui::Rect(x, y, w, lh), f, a.labelTextColor, align);
      }
    }
    if (a.drawAxisLineEnabled) {
      double x = leftSide ? content_.minX() : content_.maxX();
      canvas.setStrokeColor(a.axisLineColor);
      canvas.beginPath();
      canvas.moveTo(x, content_.minY());
      canvas.lineTo(x, content_.maxY());
      canvas.strokePath();
    }
  };
  drawY(leftAxis, true);
  drawY(rightAxis, false);
}

}  // namespace charts
