// The common base of bar, line and combined charts: an x axis and a left and right y axis, the
// grid, and the viewport: zoom and scrolling along x (visible range) and y. Values map linearly
// to the content rectangle; bars are centred on their x with the data's bar width, lines join the
// points in x order, straight or smoothed. Main thread only.
#pragma once
#include "platform/charts/ChartView.h"
#include "platform/charts/XAxis.h"
#include "platform/charts/YAxis.h"

namespace charts {

class BarLineChartView : public ChartView {
 public:
  using ChartView::ChartView;
  std::string kind() const override { return "BarLineChartView"; }

  XAxis xAxis;
  YAxis leftAxis;
  YAxis rightAxis;
  bool drawGridBackgroundEnabled = true;
  ui::Color gridBackgroundColor = ui::Color::colorWithWhite(240 / 255.0);
  // Which gestures may change the viewport.
  bool pinchZoomEnabled = false;
  bool scaleXEnabled = true;
  bool scaleYEnabled = true;
  bool doubleTapToZoomEnabled = true;
  bool dragEnabled = true;

  // Viewport. Scales are 1 (everything visible) or more; the visible x range is the full range
  // divided by the x scale, bounded by the visible-range limits.
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setVisibleXRangeMaximum(double range);
  void setVisibleXRangeMinimum(double range);
  // Multiplies the scales, keeping the given value at the same place where possible.
  void zoom(double scaleX, double scaleY, double xValue, double yValue);
  void fitScreen();
  // Scrolls so the visible range starts at x (clamped to the data).
  void moveViewToX(double x);
  double lowestVisibleX();
  double highestVisibleX();
  // The person pinches around a point by a factor: the axes whose scaling is on zoom.
  // False when no axis may scale.
  bool pinch(double scale, ui::Point at);
  // Two fingers reach pinch(); a double tap zooms in around the point
  // (by 1.4) when double-tap zoom is on.
  bool pinched(ui::Point at, double scale) override { return pinch(scale, at); }
  bool doubleTapped(ui::Point at) override;

  // Value and bounds coordinates, through the current layout.
  ui::Point pixelForValues(double x, double y);
  ui::Point valueForTouchPoint(ui::Point point);

 protected:
  void prepare() override;
  void drawChart(ui::Canvas& canvas) override;
  void computeLegend() override;
  std::optional<ChartHighlight> hitTest(ui::Point point) override;
  ui::Point pointForHighlight(const ChartHighlight& highlight) override;

  // Where an entry's value lands on the view, which entry x a touch is level with, and whether
  // the entries run down the chart (bars lying on their side) instead of across it.
  virtual ui::Point entryPoint(double x, double y);
  virtual double entryXAt(ui::Point point);
  virtual bool entriesRunDown() const { return false; }
  // The visible ranges of the last layout, and a data part's bar width.
  double visibleXMin() const { return visXMin_; }
  double visibleXMax() const { return visXMax_; }
  double visibleYMin() const { return visYMin_; }
  double visibleYMax() const { return visYMax_; }
  double barWidthOf(int dataIndex) const;

 private:
  void computeFullRanges();
  void clampViewport();
  double effectiveScaleX() const;
  void drawBars(ui::Canvas& canvas, int dataIndex, int setIndex, const ChartDataSet& set);
  void drawLine(ui::Canvas& canvas, int dataIndex, int setIndex, const ChartDataSet& set);
  void drawValues(ui::Canvas& canvas);
  void drawAxes(ui::Canvas& canvas);
  double px(double x) const;
  double py(double y) const;

  double fullXMin_ = 0, fullXMax_ = 1, fullYMin_ = 0, fullYMax_ = 1;
  double visXMin_ = 0, visXMax_ = 1, visYMin_ = 0, visYMax_ = 1;
  double scaleX_ = 1, scaleY_ = 1;
  // Where the visible ranges start, as values; clamped into the data on every layout, so a
  // start below the data (the default) shows the beginning.
  double startX_ = -1e300, startY_ = -1e300;
  double maxVisibleXRange_ = 0, minVisibleXRange_ = 0;  // 0: no limit
};

}  // namespace charts
