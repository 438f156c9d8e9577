/*
 * Runs what chart kinds share: highlight state, taps, layout order and layered drawing, while
 * subclasses supply the geometry through `prepare`, `hitTest` and `pointForHighlight`. A tap is
 * hit-tested against a fresh layout, becomes the single highlight, refreshes the marker and is
 * then reported to the delegate. Highlights are stored as indices and resolved against the current
 * data when needed. Drawing, hit testing and reading the content rectangle each lay the chart out
 * again through `prepareAll`, so changed settings need no separate invalidation of the layout.
 */
#include "platform/charts/ChartView.h"

#include "platform/graphics/Canvas.h"

namespace charts {

void ChartView::setData(Ref<ChartData> data) {
  data_ = std::move(data);
  highlighted_.clear();
}

void ChartView::notifyDataSetChanged() {
  // Drop highlights whose entry went away with the change.
  std::vector<ChartHighlight> kept;
  for (const auto& h : highlighted_) {
    if (entryForHighlight(h)) kept.push_back(h);
  }
  highlighted_ = std::move(kept);
}

// The old marker's back pointer is cleared only if it still names this chart, since another chart
// may have taken the marker over meanwhile.
void ChartView::setMarker(Ref<ChartMarker> marker) {
  if (marker_ && marker_->chartView == this) marker_->chartView = nullptr;
  marker_ = std::move(marker);
  if (marker_) marker_->chartView = this;
}

// Resolves part, then set, with every index range-checked, so a highlight left from older data
// gives null instead of reading out of range.
Ref<ChartDataSet> ChartView::dataSetForHighlight(const ChartHighlight& h) const {
  if (!data_) return nullptr;
  auto parts = data_->parts();
  if (h.dataIndex < 0 || size_t(h.dataIndex) >= parts.size()) return nullptr;
  const auto& sets = parts[size_t(h.dataIndex)]->dataSets;
  if (h.dataSetIndex < 0 || size_t(h.dataSetIndex) >= sets.size()) return nullptr;
  return sets[size_t(h.dataSetIndex)];
}

Ref<ChartEntry> ChartView::entryForHighlight(const ChartHighlight& h) const {
  auto set = dataSetForHighlight(h);
  if (!set || h.entryIndex < 0 || size_t(h.entryIndex) >= set->entries.size()) return nullptr;
  return set->entries[size_t(h.entryIndex)];
}

void ChartView::highlightValue(std::optional<ChartHighlight> highlight, bool callDelegate) {
  Ref<ChartEntry> entry = highlight ? entryForHighlight(*highlight) : nullptr;
  if (!entry) {
    highlighted_.clear();
    if (callDelegate && delegate) delegate->chartValueNothingSelected(*this);
    return;
  }
  // A local copy goes to the marker and delegate: a callback that clears `highlighted_` would
  // otherwise destroy the highlight it was given. The caller's x and y are replaced by the entry's
  // own.
  ChartHighlight h = *highlight;
  h.x = entry->x;
  h.y = entry->y;
  if (hasDisplayableData()) {
    // The layout must be current before the subclass can turn the entry into a point.
    prepareAll();
    h.drawPoint = pointForHighlight(h);
  }
  highlighted_ = {h};
  if (marker_) marker_->refresh(entry, h);
  if (callDelegate && delegate) delegate->chartValueSelected(*this, entry, h);
}

// Neither the marker nor the delegate is called here; drawing points are filled in by the next
// `prepareAll`.
void ChartView::highlightValues(const std::vector<ChartHighlight>& highlights) {
  highlighted_.clear();
  for (const auto& h : highlights) {
    if (entryForHighlight(h)) highlighted_.push_back(h);
  }
}

bool ChartView::isHighlighted(int dataIndex, int dataSetIndex, int entryIndex) const {
  for (const auto& h : highlighted_) {
    if (h.dataIndex == dataIndex && h.dataSetIndex == dataSetIndex && h.entryIndex == entryIndex) {
      return true;
    }
  }
  return false;
}

std::optional<ChartHighlight> ChartView::highlightByTouchPoint(ui::Point point) {
  if (!hasDisplayableData()) return std::nullopt;
  prepareAll();
  return hitTest(point);
}

// A tap that hits no entry still returns true: the empty highlight clears the selection and the
// delegate hears that nothing is selected.
bool ChartView::tap(ui::Point point) {
  if (!userInteractionEnabled || isHiddenInHierarchy() || !highlightPerTapEnabled ||
      !hasDisplayableData()) {
    return false;
  }
  // Every tap on an entry reports it, the highlighted one included: the owner decides whether a
  // repeated tap clears (it may call highlightValues({}) from the callback).
  highlightValue(highlightByTouchPoint(point), true);
  return true;
}

std::string ChartView::touchState() const {
  if (highlighted_.empty() || !drawMarkers || !marker_) return "";
  std::string text = marker_->text();
  return text.empty() ? "" : "marker " + text;
}

std::vector<ChartLegend::Entry> ChartView::legendEntries() {
  computeLegend();
  return legend.entries();
}

ui::Rect ChartView::contentRect() {
  if (hasDisplayableData()) prepareAll();
  return content_;
}

// The order matters: the legend's entries decide its height, `prepare` can read that height
// through `legendHeight()`, and the highlight points are computed from the finished layout.
double ChartView::prepareAll() {
  computeLegend();
  legendHeight_ = legend.heightForWidth(bounds().width() - 2 * minOffset);
  prepare();
  for (auto& h : highlighted_) h.drawPoint = pointForHighlight(h);
  return legendHeight_;
}

void ChartView::drawRect(ui::Canvas& canvas, ui::Rect) {
  if (!hasDisplayableData()) {
    if (!noDataText.empty()) {
      canvas.drawText(noDataText, bounds(), noDataFont, noDataTextColor, ui::TextAlignment::Center);
    }
    return;
  }
  // Later layers cover earlier ones, so the marker comes last.
  prepareAll();
  drawChart(canvas);
  drawLegend(canvas);
  drawDescription(canvas);
  drawMarkerLayer(canvas);
}

void ChartView::drawLegend(ui::Canvas& canvas) {
  if (legendHeight_ <= 0) return;
  double width = bounds().width() - 2 * minOffset;
  double line = legend.font.lineHeight();
  // Starts 2 points into the legend's space, half of the 4 that `heightForWidth` adds to the rows.
  // With height 200, `minOffset` 10 and one row of 12, the legend takes 16 and the row starts at
  // 176.
  double x = 0, y = bounds().height() - minOffset - legendHeight_ + 2;
  for (const auto& e : legend.entries()) {
    double w = legend.entryWidth(e);
    // Must wrap exactly as `heightForWidth` does, with the same width, or the rows would not fit
    // the reserved height.
    if (x > 0 && x + w > width) {
      x = 0;
      y += line;
    }
    double left = minOffset + x;
    canvas.setFillColor(e.color);
    canvas.fillRect(
        ui::Rect(left, y + (line - legend.formSize) / 2, legend.formSize, legend.formSize));
    double textX = left + legend.formSize + legend.formToTextSpace;
    canvas.drawText(e.label, ui::Rect(textX, y, w, line), legend.font, legend.textColor);
    x += w + legend.entrySpace;
  }
}

void ChartView::drawDescription(ui::Canvas& canvas) {
  if (!chartDescription.enabled || chartDescription.text.empty()) return;
  const ui::Font& f = chartDescription.font;
  double w = f.widthOfText(chartDescription.text);
  ui::Rect b = bounds();
  // Sits in the bottom right corner, raised by the legend's height so the two don't overlap.
  canvas.drawText(
      chartDescription.text,
      ui::Rect(b.maxX() - minOffset - w, b.maxY() - minOffset - legendHeight_ - f.lineHeight(), w,
               f.lineHeight()),
      f, chartDescription.textColor, ui::TextAlignment::Right);
}

void ChartView::drawMarkerLayer(ui::Canvas& canvas) {
  if (!marker_ || !drawMarkers) return;
  for (const auto& h : highlighted_) {
    auto entry = entryForHighlight(h);
    if (!entry) continue;
    // One marker serves all highlights, so it is refilled before each draw; save and restore keep
    // canvas changes made by an overridden `draw` from reaching the next one.
    marker_->refresh(entry, h);
    canvas.save();
    marker_->draw(canvas, h.drawPoint);
    canvas.restore();
  }
}

}  // namespace charts
