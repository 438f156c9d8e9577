/*
 * Turns the first data set into slices and draws them, with the hole, the texts and the
 * highlighted slice on top of that layout. prepare() fills slices_, center_ and radius_; hit
 * testing, highlight points and drawing read them and so need it to have run. The public getters
 * call prepareAll() first when there is something to display. Angles stay in degrees until
 * radians() converts them for the trigonometry and the canvas.
 */
#include "platform/charts/PieChartView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/charts/PieChartDataSet.h"
#include "platform/graphics/Canvas.h"

namespace charts {

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180; }
// fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90 becomes
// 270, and 450 becomes 90.
double normalised(double degrees) {
  double d = std::fmod(degrees, 360);
  return d < 0 ? d + 360 : d;
}
}  // namespace

const ChartDataSet* PieChartView::pieSet() const {
  if (!data() || data()->dataSets.empty()) return nullptr;
  return data()->dataSets.front().get();
}

double PieChartView::selectionShift() const {
  const ChartDataSet* set = pieSet();
  if (set && set->kind() == DataSetKind::Pie) {
    return static_cast<const PieChartDataSet*>(set)->selectionShift;
  }
  return 0;
}

std::vector<PieChartView::Slice> PieChartView::slices() {
  if (hasDisplayableData()) prepareAll();
  return slices_;
}

ui::Point PieChartView::centerOfPie() {
  if (hasDisplayableData()) prepareAll();
  return center_;
}

double PieChartView::radius() {
  if (hasDisplayableData()) prepareAll();
  return radius_;
}

void PieChartView::prepare() {
  ui::Rect b = bounds();
  // A highlighted slice reaches selectionShift() beyond radius_, so that much is kept free on each
  // side in addition to minOffset.
  double inset = minOffset + selectionShift();
  content_ = ui::Rect(inset, inset, std::max(1.0, b.width() - 2 * inset),
                      std::max(1.0, b.height() - 2 * inset - legendHeight()));
  center_ = {content_.midX(), content_.midY()};
  radius_ = std::min(content_.width(), content_.height()) / 2;

  slices_.clear();
  const ChartDataSet* set = pieSet();
  if (!set) return;
  double total = 0;
  for (const auto& e : set->entries) total += std::fabs(e->y);
  double angle = rotationAngle;
  for (size_t i = 0; i < set->entries.size(); ++i) {
    const ChartEntry& e = *set->entries[i];
    // Sizes count without their sign: values -30 and 10 total 40, giving shares 0.75 and 0.25 and
    // sweeps of 270 and 90 degrees. When all values are zero the sweeps are 0, but the slices are
    // still stored, so an index into slices_ equals the entry index; pointForHighlight() relies on
    // that.
    double share = total > 0 ? std::fabs(e.y) / total : 0;
    Slice s;
    s.entryIndex = int(i);
    s.startAngle = normalised(angle);
    s.sweepAngle = share * 360;
    s.color = set->colorAt(i);
    if (drawEntryLabelsEnabled) s.label = e.label;
    if (set->drawValuesEnabled) {
      s.valueText = set->valueText(usePercentValuesEnabled ? share * 100 : e.y, e);
    }
    angle += s.sweepAngle;
    slices_.push_back(std::move(s));
  }
}

void PieChartView::computeLegend() {
  legend.computedEntries.clear();
  const ChartDataSet* set = pieSet();
  if (!set) return;
  // Read from the data set rather than slices_, so the legend does not depend on the layout, and
  // entries with no sweep are listed too.
  for (size_t i = 0; i < set->entries.size(); ++i) {
    legend.computedEntries.push_back({set->entries[i]->label, set->colorAt(i)});
  }
}

std::optional<ChartHighlight> PieChartView::hitTest(ui::Point p) {
  double dx = p.x - center_.x, dy = p.y - center_.y;
  double distance = std::hypot(dx, dy);
  // The outer limit includes the shift so that the tip of a pulled-out slice still answers a tap.
  if (distance > radius_ + selectionShift() || (drawHoleEnabled && distance < holeRadius())) {
    return std::nullopt;
  }
  // Measured from the first slice's start instead of three o'clock. With rotationAngle 270, a tap
  // straight to the right is 0 - 270, normalised to 90; after sweeps of 72 and 288 that falls in
  // the second slice.
  double angle = normalised(std::atan2(dy, dx) * 180 / std::numbers::pi - rotationAngle);
  double start = 0;
  for (const auto& s : slices_) {
    // The end is exclusive, so a tap on a shared edge belongs to the later slice. The running
    // start is used because startAngle includes the rotation and wraps at 360.
    if (s.sweepAngle > 0 && angle >= start && angle < start + s.sweepAngle) {
      const ChartEntry& e = *pieSet()->entries[size_t(s.entryIndex)];
      ChartHighlight h{e.x, e.y, 0, 0, s.entryIndex, {}};
      h.drawPoint = pointForHighlight(h);
      return h;
    }
    start += s.sweepAngle;
  }
  return std::nullopt;
}

ui::Point PieChartView::pointForHighlight(const ChartHighlight& h) {
  if (h.entryIndex < 0 || size_t(h.entryIndex) >= slices_.size()) return center_;
  const Slice& s = slices_[size_t(h.entryIndex)];
  double mid = radians(s.startAngle + s.sweepAngle / 2);
  return {center_.x + std::cos(mid) * radius_, center_.y + std::sin(mid) * radius_};
}

void PieChartView::drawChart(ui::Canvas& canvas) {
  // Taken once, before the loops: holeRadius() goes through radius(), which can call prepareAll(),
  // and a new layout would replace slices_ while it is being walked.
  double hole = holeRadius();
  bool rings = drawHoleEnabled && !drawSlicesUnderHoleEnabled && hole > 0;
  for (const Slice& s : slices_) {
    if (s.sweepAngle <= 0) continue;
    double r = radius_;
    ui::Point c = center_;
    if (isHighlighted(0, 0, s.entryIndex)) {
      // The tapped slice moves out along its middle.
      double mid = radians(s.startAngle + s.sweepAngle / 2);
      // Half the shift moves the centre and half lengthens the radius. With radius 100 and shift
      // 18, the centre moves 9 and the radius becomes 109, so the tip reaches 118, the limit
      // hitTest() accepts.
      c = {c.x + std::cos(mid) * selectionShift() * 0.5,
           c.y + std::sin(mid) * selectionShift() * 0.5};
      r += selectionShift() * 0.5;
    }
    double a0 = radians(s.startAngle), a1 = radians(s.startAngle + s.sweepAngle);
    canvas.beginPath();
    // A full turn starts and ends at the same point, so it is drawn as a whole disc; its hole
    // comes from the circle painted further down.
    if (s.sweepAngle >= 360) {
      canvas.addEllipse(ui::Rect(c.x - r, c.y - r, 2 * r, 2 * r));
    } else if (rings) {
      canvas.addArc(c.x, c.y, r, a0, a1, true);
      // The inner arc runs back from a1 to a0, so that the path encloses only the band between the
      // two arcs.
      canvas.addArc(c.x, c.y, hole, a1, a0, false);
      canvas.closePath();
    } else {
      canvas.moveTo(c.x, c.y);
      canvas.addArc(c.x, c.y, r, a0, a1, true);
      canvas.closePath();
    }
    canvas.setFillColor(s.color);
    canvas.fillPath();
  }

  if (drawHoleEnabled && hole > 0) {
    double ring = radius_ * transparentCircleRadiusPercent;
    // A ring no larger than the hole would be covered by it. With radius 100 and the default
    // shares, 55 against 50 leaves a band 5 wide.
    if (ring > hole) {
      canvas.beginPath();
      canvas.addEllipse(ui::Rect(center_.x - ring, center_.y - ring, 2 * ring, 2 * ring));
      canvas.setFillColor(transparentCircleColor);
      canvas.fillPath();
    }
    canvas.beginPath();
    canvas.addEllipse(ui::Rect(center_.x - hole, center_.y - hole, 2 * hole, 2 * hole));
    canvas.setFillColor(holeColor);
    canvas.fillPath();
  }

  // Text on the slices: the value, and the label under it, halfway across the slice's ring.
  const ChartDataSet* set = pieSet();
  double textRadius = (radius_ + hole) / 2;
  for (const Slice& s : slices_) {
    if (s.sweepAngle <= 0 || (s.valueText.empty() && s.label.empty())) continue;
    double mid = radians(s.startAngle + s.sweepAngle / 2);
    ui::Point at{center_.x + std::cos(mid) * textRadius, center_.y + std::sin(mid) * textRadius};
    double y = at.y;
    // With both texts, the pair is centred on the point: for a line height of 12 the value sits 6
    // above it and the label 6 below.
    if (!s.valueText.empty() && !s.label.empty()) y -= set->valueFont.lineHeight() / 2;
    if (!s.valueText.empty()) {
      const ui::Font& f = set->valueFont;
      double w = f.widthOfText(s.valueText) + 2;
      canvas.drawText(s.valueText,
                      ui::Rect(at.x - w / 2, y - f.lineHeight() / 2, w, f.lineHeight()), f,
                      set->valueTextColor, ui::TextAlignment::Center);
      y += f.lineHeight();
    }
    if (!s.label.empty()) {
      const ui::Font& f = entryLabelFont;
      double w = f.widthOfText(s.label) + 2;
      canvas.drawText(s.label, ui::Rect(at.x - w / 2, y - f.lineHeight() / 2, w, f.lineHeight()), f,
                      entryLabelColor, ui::TextAlignment::Center);
    }
  }

  if (drawCenterTextEnabled && !centerText.empty()) {
    // The box widens beyond the hole for long text and stays centred.
    double w = std::max(hole * 2, centerTextFont.widthOfText(centerText));
    canvas.drawText(centerText,
                    ui::Rect(center_.x - w / 2, center_.y - centerTextFont.lineHeight() / 2, w,
                             centerTextFont.lineHeight()),
                    centerTextFont, centerTextColor, ui::TextAlignment::Center);
  }
}

}  // namespace charts
