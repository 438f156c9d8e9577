// Bar, line and combined charts: axis labels through the formatters, taps on the nearest entry
// with the delegate and the marker, the visible range and zoom switches, and the drawn bars.
#include "platform/charts/BarChartDataSet.h"
#include "platform/charts/BarChartView.h"
#include "platform/charts/CombinedChartView.h"
#include "platform/charts/HorizontalBarChartView.h"
#include "platform/charts/LineChartDataSet.h"
#include "platform/charts/LineChartView.h"
#include "tests/charts/ChartTestSupport.h"
#include "tests/support/ZentrelTest.h"

using charts::ChartAxis;
using charts::ChartEntry;
using ui::Color;

namespace {

std::vector<Ref<ChartEntry>> entries(const std::vector<double>& ys) {
  std::vector<Ref<ChartEntry>> out;
  for (size_t i = 0; i < ys.size(); ++i) {
    out.push_back(ChartEntry::make(double(i), ys[i],
                                   Value::Dictionary{{"interval", "day " + std::to_string(i)}}));
  }
  return out;
}

template <class Set>
Ref<charts::ChartData> dataOf(const std::vector<double>& ys) {
  return std::make_shared<charts::ChartData>(
      std::vector<Ref<charts::ChartDataSet>>{std::make_shared<Set>(entries(ys), "")});
}

// Remembers the entries it was refreshed with.
struct RecordingMarker : charts::ChartMarker {
  std::vector<Ref<ChartEntry>> refreshed;
  void refreshContent(const Ref<ChartEntry>& e, const charts::ChartHighlight&) override {
    refreshed.push_back(e);
  }
};

class BarLineChartViewTest : public ZentrelTest {};

TEST_F(BarLineChartViewTest, AxisFormattersAreCalledWithTheAxisValues) {
  struct Case {
    bool bars;
    int labelCount;
    std::vector<double> expectedX;
  };
  // 31 slots (bars widen the range by half a bar on each side; lines do not).
  const Case cases[] = {{true, 3, {0, 10, 20, 30}}, {false, 3, {0, 10, 20, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bars ? "bars" : "line");
    std::vector<double> ys(31, 1.0);
    ys[4] = 7.5;
    Ref<charts::BarLineChartView> chart;
    if (c.bars) {
      chart = std::make_shared<charts::BarChartView>(ui::Rect(0, 0, 320, 250));
      chart->setData(dataOf<charts::BarChartDataSet>(ys));
    } else {
      chart = std::make_shared<charts::LineChartView>(ui::Rect(0, 0, 320, 250));
      chart->setData(dataOf<charts::LineChartDataSet>(ys));
    }
    std::vector<double> xCalls, yCalls;
    chart->xAxis.setLabelCount(c.labelCount, false);
    chart->xAxis.valueFormatter = [&](double v, const ChartAxis&) {
      xCalls.push_back(v);
      return charts::indexAxisValueFormatter({"Mar 1", "Mar 2"})(v, chart->xAxis);
    };
    chart->leftAxis.axisMinimum = 0;
    chart->leftAxis.spaceTop = 0.15;
    chart->leftAxis.labelCount = 3;
    chart->leftAxis.valueFormatter = [&](double v, const ChartAxis&) {
      yCalls.push_back(v);
      return std::to_string(v);
    };
    chart->rightAxis.enabled = false;
    renderChart(*chart);

    EXPECT_EQ(chart->xAxis.entries, c.expectedX);
    EXPECT_EQ(xCalls, chart->xAxis.entries);
    EXPECT_EQ(chart->xAxis.labels, (std::vector<std::string>{"Mar 1", "", "", ""}));
    // Values up to 7.5 with 15 % above: the left axis spans 0 .. 8.625 in steps of 2.
    EXPECT_DOUBLE_EQ(chart->leftAxis.rangeMax, 8.625);
    EXPECT_EQ(chart->leftAxis.entries, (std::vector<double>{0, 2, 4, 6, 8}));
    EXPECT_EQ(yCalls, chart->leftAxis.entries);
  }
}

TEST_F(BarLineChartViewTest, DefaultAxisLabelsUseTheStepsFractionDigits) {
  charts::YAxis axis;
  axis.labelCount = 4;
  axis.computeAxis(0, 1.2);
  EXPECT_EQ(axis.labels, (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2"}));
  axis.valueFormatter = charts::numberAxisValueFormatter(1);
  axis.computeAxis(0, 10);
  EXPECT_EQ(axis.labels.back(), "10");
}

TEST_F(BarLineChartViewTest, AFormatterWithFewerDigitsThanTheStepTakesAWiderStep) {
  // One fraction digit over 0 to 0.2 in three labels: a 0.05 step would read 0, 0.1, 0.1, 0.2.
  charts::YAxis axis;
  axis.setLabelCount(3, false);
  axis.valueFormatter = charts::numberAxisValueFormatter(1);
  axis.computeAxis(0, 0.2);
  EXPECT_EQ(axis.labels, (std::vector<std::string>{"0", "0.1", "0.2"}));
  axis.computeAxis(0, 0.02);
  EXPECT_EQ(axis.labels, (std::vector<std::string>{"0"}));
}

TEST_F(BarLineChartViewTest, TapHighlightsTheNearestPointAndFeedsTheMarker) {
  auto chart = std::make_shared<charts::LineChartView>(ui::Rect(0, 0, 320, 250));
  chart->setData(dataOf<charts::LineChartDataSet>({1, 4, 2, 3}));
  RecordingDelegate delegate;
  chart->delegate = &delegate;
  auto marker = std::make_shared<RecordingMarker>();
  chart->setMarker(marker);
  EXPECT_EQ(marker->chartView, chart.get());

  // A little beside and below the third point.
  ui::Point p = chart->pixelForValues(2, 2);
  ASSERT_TRUE(chart->tap({p.x + 6, p.y + 5}));
  ASSERT_EQ(delegate.selected.size(), 1u);
  EXPECT_EQ(delegate.selected[0], chart->data()->dataSets[0]->entries[2]);
  EXPECT_EQ(delegate.highlights[0].entryIndex, 2);
  EXPECT_DOUBLE_EQ(delegate.highlights[0].drawPoint.x, p.x);
  EXPECT_DOUBLE_EQ(delegate.highlights[0].drawPoint.y, p.y);
  ASSERT_EQ(marker->refreshed.size(), 1u);
  EXPECT_EQ(marker->lastEntry()->data["interval"].asString(), "day 2");

  // Too far from every point: nothing is selected; the delegate hears so.
  chart->maxHighlightDistance = 10;
  chart->tap({p.x, 5});
  EXPECT_TRUE(chart->highlighted().empty());
  EXPECT_EQ(delegate.nothingSelected, 1);
}

TEST_F(BarLineChartViewTest, CombinedChartDrawsPerBarColoursAndTapsReachBars) {
  auto chart = std::make_shared<charts::CombinedChartView>(ui::Rect(0, 0, 300, 200));
  chart->legend.enabled = false;
  chart->drawGridBackgroundEnabled = false;
  auto bars = std::make_shared<charts::BarChartDataSet>(entries({2, 1, 2}), "");
  bars->colors = {Color::redColor(), Color::greenColor(), Color::blueColor()};
  auto line = std::make_shared<charts::LineChartDataSet>(entries({3, 3, 3}), "");
  line->drawCirclesEnabled = false;
  auto combined = std::make_shared<charts::CombinedChartData>();
  combined->barData =
      std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{bars});
  combined->lineData =
      std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{line});
  combined->setDrawValues(false);
  chart->setData(combined);

  auto image = renderChart(*chart);
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (int i = 0; i < 3; ++i) {
    ui::Point mid = chart->pixelForValues(i, 0.5);
    EXPECT_EQ(rgbAt(image, mid), colours[i]) << i;
  }
  // Above a short bar, still inside its column, the bar is hit.
  RecordingDelegate delegate;
  chart->delegate = &delegate;
  chart->tap(chart->pixelForValues(1.3, 2.5));
  ASSERT_EQ(delegate.highlights.size(), 1u);
  EXPECT_EQ(delegate.highlights[0].dataIndex, 0);
  EXPECT_EQ(delegate.highlights[0].entryIndex, 1);
}

TEST_F(BarLineChartViewTest, LyingBarsGrowRightwardsInEntryOrderDownTheChart) {
  auto chart = std::make_shared<charts::HorizontalBarChartView>(ui::Rect(0, 0, 300, 200));
  chart->legend.enabled = false;
  chart->drawGridBackgroundEnabled = false;
  auto bars = std::make_shared<charts::BarChartDataSet>(entries({4, 1, 2}), "");
  bars->colors = {Color::redColor(), Color::greenColor(), Color::blueColor()};
  bars->drawValuesEnabled = false;
  chart->setData(std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{bars}));

  auto image = renderChart(*chart);
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  const double ends[] = {4, 1, 2};
  double lastY = -1;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ui::Point inside = chart->pixelForEntry(i, ends[i] * 0.9);
    EXPECT_GT(inside.y, lastY);  // the first entry at the top
    lastY = inside.y;
    EXPECT_EQ(rgbAt(image, inside), colours[i]);
    // Past its value, at the same height, the bar has ended.
    EXPECT_NE(rgbAt(image, chart->pixelForEntry(i, ends[i] + 0.3)), colours[i]);
  }
  // The longest bar reaches further right than the short ones.
  EXPECT_GT(chart->pixelForEntry(0, 4).x, chart->pixelForEntry(2, 2).x);
  // A touch right of the short bar, in its row, takes that bar.
  RecordingDelegate delegate;
  chart->delegate = &delegate;
  chart->tap(chart->pixelForEntry(1.2, 3));
  ASSERT_EQ(delegate.highlights.size(), 1u);
  EXPECT_EQ(delegate.highlights[0].entryIndex, 1);
}

TEST_F(BarLineChartViewTest, VisibleRangeAndZoomSwitches) {
  auto chart = std::make_shared<charts::BarChartView>(ui::Rect(0, 0, 320, 250));
  chart->setData(dataOf<charts::BarChartDataSet>(std::vector<double>(20, 1)));
  EXPECT_DOUBLE_EQ(chart->lowestVisibleX(), -0.425);
  EXPECT_DOUBLE_EQ(chart->highestVisibleX(), 19.425);

  chart->setVisibleXRangeMaximum(5);
  EXPECT_DOUBLE_EQ(chart->highestVisibleX() - chart->lowestVisibleX(), 5);
  chart->moveViewToX(100);  // clamped to the end of the data
  EXPECT_DOUBLE_EQ(chart->highestVisibleX(), 19.425);
  chart->setVisibleXRangeMaximum(0);
  chart->fitScreen();
  EXPECT_DOUBLE_EQ(chart->lowestVisibleX(), -0.425);

  EXPECT_TRUE(chart->pinch(2, chart->pixelForValues(5, 0.5)));
  EXPECT_DOUBLE_EQ(chart->scaleX(), 2);
  EXPECT_NEAR(chart->highestVisibleX() - chart->lowestVisibleX(), 9.925, 1e-9);

  chart->fitScreen();
  chart->pinchZoomEnabled = false;
  chart->scaleXEnabled = false;
  chart->scaleYEnabled = false;
  EXPECT_FALSE(chart->pinch(2, {100, 100}));
  EXPECT_DOUBLE_EQ(chart->scaleX(), 1);

  chart->animate(0.5, 0.5);
  ASSERT_EQ(chart->animations().size(), 1u);
  EXPECT_EQ(chart->animations()[0].xDuration, 0.5);
}

TEST_F(BarLineChartViewTest, EmptyDataSetShowsTheNoDataTextAndIgnoresTaps) {
  auto chart = std::make_shared<charts::BarChartView>(ui::Rect(0, 0, 200, 100));
  EXPECT_TRUE(chart->isShowingNoDataText());  // no data at all
  chart->setData(dataOf<charts::BarChartDataSet>({}));
  EXPECT_TRUE(chart->isShowingNoDataText());
  chart->noDataText = "nothing";
  chart->noDataTextColor = Color::blueColor();
  auto image = renderChart(*chart);
  // The text is written in blue in the middle of the chart.
  int blue = 0;
  for (double y = 40; y < 60; y += 0.5)
    for (double x = 70; x < 130; x += 0.5) blue += rgbAt(image, {x, y}) == 0x0000FFu;
  EXPECT_GT(blue, 10);
  EXPECT_EQ(rgbAt(image, {20, 50}), rgbAt(image, {180, 50}));
  EXPECT_FALSE(chart->tap({100, 50}));
}

TEST_F(BarLineChartViewTest, LegendListsNamedSetsUnlessSwitchedOff) {
  auto chart = std::make_shared<charts::LineChartView>(ui::Rect(0, 0, 300, 200));
  auto a = std::make_shared<charts::LineChartDataSet>(entries({1, 2}), "Goal");
  a->setColor(Color::redColor());
  auto b = std::make_shared<charts::LineChartDataSet>(entries({2, 1}), "");
  chart->setData(std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{a, b}));
  auto legend = chart->legendEntries();
  ASSERT_EQ(legend.size(), 1u);
  EXPECT_EQ(legend[0], (charts::ChartLegend::Entry{"Goal", Color::redColor()}));
  double withLegend = chart->contentRect().height();
  chart->legend.enabled = false;
  EXPECT_GT(chart->contentRect().height(), withLegend);
}

}  // namespace

// A smoothed line never shows a value its points do not have: no peak above the highest point
// (where it would be cut by the plot's top) and no bump between two equal points.
TEST_F(BarLineChartViewTest, SmoothedLineStaysBetweenItsPoints) {
  auto chart = std::make_shared<charts::LineChartView>(ui::Rect(0, 0, 320, 250));
  auto set = std::make_shared<charts::LineChartDataSet>(entries({0, 2, 2, 3, 0, 0}), "");
  set->mode = charts::LineMode::CubicBezier;
  set->cubicIntensity = 0.3;
  set->drawCirclesEnabled = false;
  set->setColor(Color::colorWithRed(1, 0, 0));
  chart->setData(std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{set}));
  for (ChartAxis* axis :
       {static_cast<ChartAxis*>(&chart->xAxis), static_cast<ChartAxis*>(&chart->leftAxis),
        static_cast<ChartAxis*>(&chart->rightAxis)}) {
    axis->drawGridLinesEnabled = false;
    axis->drawLabelsEnabled = false;
  }
  Ref<ui::Image> image = renderChart(*chart);
  auto red = [&](double x, double y) {
    ui::RGBA8 px = image->pixelAtPoint(x, y);
    return px.r > 200 && px.g < 90 && px.b < 90;
  };
  const ui::Point top = chart->pixelForValues(3, 3);
  const ui::Point two = chart->pixelForValues(1, 2), twoAgain = chart->pixelForValues(2, 2);
  int drawn = 0;
  for (double x = 0; x < 320; ++x) {
    for (double y = 0; y < 250; ++y) {
      if (!red(x, y)) continue;
      ++drawn;
      // One point of the line's own width is allowed past a point's height.
      EXPECT_GE(y, top.y - 2) << "above the highest point at x " << x;
      if (x > two.x + 2 && x < twoAgain.x - 2) {
        EXPECT_GE(y, two.y - 2) << "bump at x " << x;
      }
    }
  }
  EXPECT_GT(drawn, 100);
}

TEST_F(BarLineChartViewTest, TheFirstAndLastAxisLabelsStayWholeInsideTheView) {
  // A line from edge to edge of its content: its first and last labels sit at the view's sides.
  auto chart = std::make_shared<charts::LineChartView>(ui::Rect(0, 0, 320, 250));
  chart->setData(dataOf<charts::LineChartDataSet>(std::vector<double>(31, 1.0)));
  chart->xAxis.setLabelCount(3, false);
  chart->xAxis.valueFormatter = [](double v, const ChartAxis&) {
    return "Day " + std::to_string(int(v)) + ", a long label";
  };
  chart->rightAxis.enabled = false;
  ui::CanvasTextLog log;
  renderChart(*chart);
  int axisLabels = 0;
  for (const ui::CanvasText& t : log.texts()) {
    if (t.text.rfind("Day ", 0) != 0) continue;
    ++axisLabels;
    EXPECT_GE(t.room.minX(), 0) << t.text;
    EXPECT_LE(t.room.maxX(), 320) << t.text;
    EXPECT_EQ(t.text.find("\xE2\x80\xA6"), std::string::npos) << t.text;  // drawn whole
  }
  EXPECT_EQ(axisLabels, 4);
}
