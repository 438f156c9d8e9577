// The base of every chart view: a ui::View that shows a ChartData, or its no-data text when there
// is nothing to show. It keeps the highlighted entries, runs the person's tap (highlight the
// nearest entry and tell the delegate), draws the
// marker over the highlight, the legend and the description. Animations are not played: the
// request is recorded and the chart is drawn in its final state. Everything the chart computes
// (slices, axis labels, legend entries, content rectangle) is readable, so tests need no pixels.
// Owns its data, legend and marker; the delegate is a plain pointer (see ChartViewDelegate).
// Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartHighlight.h"
#include "platform/charts/ChartLegend.h"
#include "platform/charts/ChartMarker.h"
#include "platform/charts/ChartViewDelegate.h"
#include "platform/uikit/TouchResponder.h"
#include "platform/uikit/View.h"

namespace charts {

class ChartView : public ui::View, public ui::TouchResponder {
 public:
  using ui::View::View;
  std::string kind() const override { return "ChartView"; }

  // The text drawn in a corner of the chart.
  struct Description {
    bool enabled = true;
    std::string text;
    ui::Font font = ui::Font::systemFontOfSize(8);
    ui::Color textColor = ui::Color::blackColor();
  };
  // One recorded animation request, in seconds.
  struct Animation {
    double xDuration = 0, yDuration = 0;
  };

  const Ref<ChartData>& data() const { return data_; }
  // Shows new data; highlights of the old data are dropped.
  void setData(Ref<ChartData> data);
  // Re-reads the data after its sets or entries were changed in place.
  void notifyDataSetChanged();

  ChartViewDelegate* delegate = nullptr;
  ChartLegend legend;
  Description chartDescription;
  std::string noDataText = "No chart data available.";
  ui::Font noDataFont = ui::Font::systemFontOfSize(12);
  ui::Color noDataTextColor = ui::Color::blackColor();
  bool highlightPerTapEnabled = true;
  bool drawMarkers = true;
  // Taps further than this (points) from every entry highlight nothing.
  double maxHighlightDistance = 500;
  // Space kept free around the chart, points.
  double minOffset = 10;

  const Ref<ChartMarker>& marker() const { return marker_; }
  void setMarker(Ref<ChartMarker> marker);

  void animate(double xDuration, double yDuration = 0) {
    animations_.push_back({xDuration, yDuration});
  }
  const std::vector<Animation>& animations() const { return animations_; }

  // Whether any entry exists to draw; without one the no-data text is drawn instead.
  bool hasDisplayableData() const { return data_ && data_->entryCount() > 0; }
  bool isShowingNoDataText() const { return !hasDisplayableData() && !noDataText.empty(); }

  const std::vector<ChartHighlight>& highlighted() const { return highlighted_; }
  // Highlights one entry (none: clears); the delegate hears of it only when asked to.
  // A highlight naming no existing entry clears.
  void highlightValue(std::optional<ChartHighlight> highlight, bool callDelegate = false);
  // Replaces all highlights; an empty list clears them without telling the delegate.
  void highlightValues(const std::vector<ChartHighlight>& highlights);
  Ref<ChartEntry> entryForHighlight(const ChartHighlight& highlight) const;
  Ref<ChartDataSet> dataSetForHighlight(const ChartHighlight& highlight) const;

  // The person taps the chart at a point of its bounds: highlights the nearest entry and tells
  // the delegate (again when it was highlighted already), or clears and tells it nothing is
  // selected. False when the chart takes no taps.
  bool tap(ui::Point point);
  // A finger's tap reaches tap(); the screen's text lists the chart and what its marker says.
  bool tapped(ui::Point point) override { return tap(point); }
  std::string touchName() const override { return "chart"; }
  std::string touchState() const override;
  // The entry a tap at the point would highlight.
  std::optional<ChartHighlight> highlightByTouchPoint(ui::Point point);

  // The legend entries as last computed from the data (or the custom ones).
  std::vector<ChartLegend::Entry> legendEntries();
  // Where the chart itself is drawn inside the bounds, after axes, labels and legend.
  ui::Rect contentRect();

  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;

 protected:
  // Recomputes the layout from the bounds and data (ranges, axes, slices, content rectangle).
  virtual void prepare() = 0;
  virtual void drawChart(ui::Canvas& canvas) = 0;
  virtual void computeLegend() = 0;
  virtual std::optional<ChartHighlight> hitTest(ui::Point point) = 0;
  // Where the marker of a highlight points, in bounds coordinates.
  virtual ui::Point pointForHighlight(const ChartHighlight& highlight) = 0;

  // Runs prepare and the legend; the space the legend takes at the bottom.
  double prepareAll();
  double legendHeight() const { return legendHeight_; }
  void drawLegend(ui::Canvas& canvas);
  void drawDescription(ui::Canvas& canvas);
  void drawMarkerLayer(ui::Canvas& canvas);
  bool isHighlighted(int dataIndex, int dataSetIndex, int entryIndex) const;

  ui::Rect content_;

 private:
  Ref<ChartData> data_;
  Ref<ChartMarker> marker_;
  std::vector<ChartHighlight> highlighted_;
  std::vector<Animation> animations_;
  double legendHeight_ = 0;
};

}  // namespace charts
