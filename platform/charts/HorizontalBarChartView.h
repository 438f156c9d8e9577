// A bar chart lying on its side: the entries' x values run down the chart from the top, each
// bar grows from the zero line to the right by its y value. The x axis's labels stand at the
// left edge, the left axis's values under the chart. Viewport, data and highlighting are those
// of the upright bar chart. Main thread only.
#pragma once
#include "platform/charts/BarChartView.h"

namespace charts {

class HorizontalBarChartView : public BarChartView {
 public:
  using BarChartView::BarChartView;
  std::string kind() const override { return "HorizontalBarChartView"; }

  // Where an entry's value lands on the view.
  ui::Point pixelForEntry(double x, double y);

 protected:
  void prepare() override;
  void drawChart(ui::Canvas& canvas) override;
  ui::Point entryPoint(double x, double y) override { return {across(y), down(x)}; }
  double entryXAt(ui::Point point) override;
  bool entriesRunDown() const override { return true; }

 private:
  double down(double x) const;    // an x value to a height in the view
  double across(double y) const;  // a y value to a position across the view
};

}  // namespace charts
