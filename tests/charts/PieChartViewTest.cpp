// Pie charts: slice layout, percentages through the value formatter, tap highlighting and the
// delegate, the drawn colours, and the no-data text.
#include <cmath>
#include <numbers>

#include "platform/charts/PieChartDataSet.h"
#include "platform/charts/PieChartView.h"
#include "tests/charts/ChartTestSupport.h"
#include "tests/support/ZentrelTest.h"

using charts::ChartEntry;
using charts::PieChartView;
using ui::Color;

namespace {

// Fixture with a fresh chart and a fresh recorder per test, so counts such as `nothingSelected`
// start from zero. The 300 by 300 bounds put the middle at (150, 150), the point the no-data test
// taps and samples.
class PieChartViewTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    chart = std::make_shared<PieChartView>(ui::Rect(0, 0, 300, 300));
    chart->legend.enabled = false;
    chart->delegate = &delegate;
  }
  // Values 50, 30, 20 in red, green and blue, each carrying its index as attached data.
  void showThreeSlices() {
    // The values add up to 100, so one unit is 3.6 degrees: 50, 30 and 20 become sweeps of 180,
    // 108 and 72.
    auto set = std::make_shared<charts::PieChartDataSet>(
        std::vector<Ref<ChartEntry>>{ChartEntry::pie(50, "Work", 0), ChartEntry::pie(30, "Gym", 1),
                                     ChartEntry::pie(20, "Read", 2)},
        "");
    set->colors = {Color::redColor(), Color::greenColor(), Color::blueColor()};
    chart->setData(
        std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{set}));
  }
  // A point inside the slice at `entry`, halfway out from the hole.
  ui::Point insideSlice(int entry) {
    auto s = chart->slices()[size_t(entry)];
    // Slice angles are in degrees. Slice 0 starts at 270 and sweeps 180, so its middle is 360 and
    // the point lies straight to the right of the centre.
    double mid = (s.startAngle + s.sweepAngle / 2) * std::numbers::pi / 180;
    // Halfway between hole and rim keeps the point off both edges, where a tap could miss or a
    // sampled pixel could be a blend.
    double r = (chart->radius() + chart->holeRadius()) / 2;
    ui::Point c = chart->centerOfPie();
    return {c.x + std::cos(mid) * r, c.y + std::sin(mid) * r};
  }

  Ref<PieChartView> chart;
  RecordingDelegate delegate;
};

TEST_F(PieChartViewTest, SlicesFollowEntryOrderAndFillTheCircle) {
  showThreeSlices();
  auto slices = chart->slices();
  ASSERT_EQ(slices.size(), 3u);
  const double sweeps[] = {180, 108, 72};
  double angle = 270, total = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slices[size_t(i)].entryIndex, i);
    // The running angle passes a full turn while the reported start stays below 360: the starts
    // are 270, then 450 as 90, then 558 as 198.
    EXPECT_NEAR(slices[size_t(i)].startAngle, std::fmod(angle, 360), 1e-9);
    EXPECT_NEAR(slices[size_t(i)].sweepAngle, sweeps[i], 1e-9);
    angle += sweeps[i];
    total += slices[size_t(i)].sweepAngle;
  }
  EXPECT_NEAR(total, 360, 1e-9);
  EXPECT_EQ(slices[1].label, "Gym");
  EXPECT_EQ(slices[1].color, Color::greenColor());
  // A zero entry keeps its place with no angle.
  chart->data()->dataSets[0]->entries[1]->y = 0;
  // `slices` is a copy taken before the edit, so it must be fetched again. The chart has to work
  // from the entries as they are now, as no `setData` follows the change.
  slices = chart->slices();
  EXPECT_EQ(slices[1].sweepAngle, 0);
  EXPECT_NEAR(slices[0].sweepAngle + slices[2].sweepAngle, 360, 1e-9);
}

TEST_F(PieChartViewTest, PercentModeHandsSharesToTheValueFormatter) {
  showThreeSlices();
  chart->usePercentValuesEnabled = true;
  std::vector<double> seen;
  chart->data()->setValueFormatter([&](double v, const ChartEntry&) {
    seen.push_back(v);
    // An empty string is a valid answer and leaves the slice without text: the 20 share falls
    // under 25, while 50 becomes "50%". The cast cuts off decimals, so a share of 49.9 would read
    // "49%".
    return v < 25 ? std::string() : std::to_string(int(v)) + "%";
  });
  auto slices = chart->slices();
  // This also fixes the calls themselves: one per slice, in entry order, and none before
  // `slices()` is asked.
  EXPECT_EQ(seen, (std::vector<double>{50, 30, 20}));
  EXPECT_EQ(slices[0].valueText, "50%");
  EXPECT_EQ(slices[2].valueText, "");
}

TEST_F(PieChartViewTest, TapHighlightsTheSliceAndTellsTheDelegate) {
  showThreeSlices();
  ASSERT_TRUE(chart->tap(insideSlice(1)));
  ASSERT_EQ(delegate.selected.size(), 1u);
  EXPECT_EQ(delegate.selected[0]->label, "Gym");
  EXPECT_EQ(delegate.selected[0]->data.asInteger(), 1);
  ASSERT_EQ(chart->highlighted().size(), 1u);
  EXPECT_EQ(chart->highlighted()[0].entryIndex, 1);

  // Tapping the highlighted slice reports it again; outside the pie and in the hole nothing is.
  chart->tap(insideSlice(1));
  EXPECT_EQ(delegate.selected.size(), 2u);
  EXPECT_EQ(chart->highlighted().size(), 1u);
  // (2, 2) is in the corner of the bounds, outside the circle. The second miss finds nothing left
  // to clear but is still reported, which makes the count 2.
  chart->tap({2, 2});
  chart->tap(chart->centerOfPie());
  EXPECT_TRUE(chart->highlighted().empty());
  EXPECT_EQ(delegate.nothingSelected, 2);

  chart->highlightPerTapEnabled = false;
  EXPECT_FALSE(chart->tap(insideSlice(0)));
}

// An owner that clears on every other tap from inside the callback, so taps alternate.
struct AlternatingOwner : charts::ChartViewDelegate {
  bool remembered = false;
  void chartValueSelected(charts::ChartView& chart, const Ref<ChartEntry>&,
                          const charts::ChartHighlight&) override {
    // This runs while `tap` is still working. The cleared state must survive the return, so the
    // chart may not set the highlight again after calling its delegate.
    if (remembered) chart.highlightValues({});
    remembered = !remembered;
  }
};

TEST_F(PieChartViewTest, OwnerMayClearTheHighlightFromTheCallback) {
  showThreeSlices();
  AlternatingOwner owner;
  chart->delegate = &owner;
  // The first tap leaves the highlight and sets `remembered`; the second clears it and resets the
  // flag; then the pair repeats. It depends on a tap on an already highlighted slice being
  // reported again.
  const size_t expected[] = {1, 0, 1, 0};
  for (size_t n : expected) {
    chart->tap(insideSlice(0));
    EXPECT_EQ(chart->highlighted().size(), n);
  }
}

TEST_F(PieChartViewTest, EachSliceIsDrawnInItsColourUnderTheHole) {
  showThreeSlices();
  chart->holeColor = Color::fromRGB24(0x123456);
  // Labels and values are switched off because their text could cover the sampled points and
  // change the colour read there.
  chart->drawEntryLabelsEnabled = false;
  chart->data()->setDrawValues(false);
  auto image = renderChart(*chart);
  EXPECT_EQ(rgbAt(image, insideSlice(0)), 0xFF0000u);
  EXPECT_EQ(rgbAt(image, insideSlice(1)), 0x00FF00u);
  EXPECT_EQ(rgbAt(image, insideSlice(2)), 0x0000FFu);
  EXPECT_EQ(rgbAt(image, chart->centerOfPie()), 0x123456u);
}

TEST_F(PieChartViewTest, EmptyDataShowsTheNoDataText) {
  chart->noDataTextColor = Color::redColor();
  // The data holds one data set without entries, so having a data set is not enough: the chart
  // must count entries to decide that there is no data.
  chart->setData(std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{
      std::make_shared<charts::PieChartDataSet>(std::vector<Ref<ChartEntry>>{}, "")}));
  EXPECT_TRUE(chart->isShowingNoDataText());
  EXPECT_TRUE(chart->slices().empty());
  EXPECT_FALSE(chart->tap({150, 150}));
  // The text is drawn centred: the middle character's box sits on the centre line.
  chart->noDataText = "XXXXX";
  auto image = renderChart(*chart);
  EXPECT_EQ(rgbAt(image, {150, 150}), 0xFF0000u);
  chart->noDataText.clear();
  EXPECT_FALSE(chart->isShowingNoDataText());
  // The image was drawn before the text was cleared. Alpha 0 near the corner shows that the
  // no-data drawing fills in no background.
  EXPECT_EQ(image->pixelAtPoint(10, 10).a, 0);
}

}  // namespace
