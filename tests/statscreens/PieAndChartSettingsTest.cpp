// The self-drawn pie (slice angles and shares, texts, layer reuse, drawn colours, the reload on
// layout), the chart settings screen, the duration axis labels and the history list's rows.
#include <cmath>
#include <numbers>

#include "Classes/Model/User.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Logs/CategoryStatisticsTableView.h"
#include "platform/charts/ChartAxis.h"
#include "platform/graphics/Canvas.h"
#include "statistics/BarChartSettingsController.h"
#include "statistics/BarChartViewCell.h"
#include "statistics/CategoryStatisticsController.h"
#include "statistics/DurationAxisValueFormatter.h"
#include "statistics/Slicewheel.h"
#include "statistics/StatisticsScreens.h"
#include "statistics/StatisticsViewCell.h"
#include "tests/statscreens/StatScreensTestSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Serves the pie from parallel lists. The length of `values` alone sets the slice count; where
// `colors` or `names` is shorter, the missing entries answer nullopt, so a test fills in just what
// it checks.
class Slices : public Slicewheel::DataSource {
 public:
  std::vector<double> values;
  std::vector<std::optional<ui::Color>> colors;
  std::vector<std::optional<std::vector<std::string>>> names;

  int numberOfSlicesInPieChart(Slicewheel&) override { return int(values.size()); }
  double valueForSliceAtIndex(Slicewheel&, int i) override { return values[size_t(i)]; }
  std::optional<ui::Color> colorForSliceAtIndex(Slicewheel&, int i) override {
    return size_t(i) < colors.size() ? colors[size_t(i)] : std::nullopt;
  }
  std::optional<std::vector<std::string>> textArrayForSliceAtIndex(Slicewheel&, int i) override {
    return size_t(i) < names.size() ? names[size_t(i)] : std::nullopt;
  }
};

class PieAndChartSettingsTest : public StatScreensTest {
 protected:
  Ref<Slices> slices = std::make_shared<Slices>();

  // Wheels made here share the fixture's `slices`, so a change to its lists reaches a chart at
  // that chart's next reload. The 12 pt name fonts are the full size that the small-slice check
  // compares against.
  Ref<Slicewheel> wheel(ui::Rect frame = ui::Rect(0, 0, 200, 300)) {
    auto chart = std::make_shared<Slicewheel>(frame);
    chart->dataSource = slices;
    chart->labelCategoryName1Font = ui::Font::systemFontOfSize(12);
    chart->labelCategoryName2Font = ui::Font::systemFontOfSize(12);
    return chart;
  }
};

// Angles start at 1.5 pi, the top, and grow by share times 2 pi without wrapping. For 1, 2, 1 the
// total is 4: the first slice takes 0.5 pi and ends at 2 pi, the second takes pi and ends at 3 pi,
// the third ends at 3.5 pi.
TEST_F(PieAndChartSettingsTest, SliceAnglesAndSharesFollowTheValues) {
  auto chart = wheel();
  slices->values = {1, 2, 1};
  chart->layoutIfNeeded();  // the pie view's layout reloads the chart
  std::vector<Ref<SliceLayer>> layers = chart->sliceLayers();
  ASSERT_EQ(layers.size(), 3u);
  // Neighbouring slices share an edge, so four bounds describe three slices: slice i runs from
  // bounds[i] to bounds[i + 1].
  const double bounds[] = {1.5 * kPi, 2 * kPi, 3 * kPi, 3.5 * kPi};
  const double shares[] = {0.25, 0.5, 0.25};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(layers[i]->startAngle, bounds[i], 1e-12) << i;
    EXPECT_NEAR(layers[i]->endAngle, bounds[i + 1], 1e-12) << i;
    EXPECT_DOUBLE_EQ(layers[i]->percentage, shares[i]);
    EXPECT_EQ(layers[i]->index, int(i));
  }
  EXPECT_EQ(layers[1]->textLayers[0].string, "50%");
  EXPECT_FALSE(layers[1]->textLayers[0].hidden);
  // The layout's radius and centre: 100 pt, 30 pt below the top.
  EXPECT_EQ(chart->pieView()->frame(), ui::Rect(0, 30, 200, 200));
  EXPECT_DOUBLE_EQ(chart->labelRadius, 66);

  // One slice is a full disc from the top round to the top.
  slices->values = {5};
  // New values alone cause no layout, so the reload is asked for directly, and the layer list, a
  // copy, is fetched again afterwards.
  chart->reloadData();
  layers = chart->sliceLayers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_NEAR(layers[0]->endAngle - layers[0]->startAngle, 2 * kPi, 1e-12);
  EXPECT_EQ(layers[0]->textLayers[0].string, "100%");

  // All zero: no share, no arc and no text.
  slices->values = {0, 0};
  chart->reloadData();
  for (const Ref<SliceLayer>& layer : chart->sliceLayers()) {
    EXPECT_EQ(layer->percentage, 0);
    EXPECT_EQ(layer->startAngle, layer->endAngle);
    for (const auto& text : layer->textLayers) EXPECT_TRUE(text.hidden);
  }
}

TEST_F(PieAndChartSettingsTest, NamesLayersAreReusedOnePerSliceInOrder) {
  auto chart = wheel();
  chart->layoutIfNeeded();
  // The counts shrink from 5 to 3 and then grow past the first size to 6, so both dropping surplus
  // layers and adding new ones are exercised on the same chart.
  for (int n : {5, 3, 6}) {
    slices->values.assign(size_t(n), 1);
    chart->reloadData();
    std::vector<Ref<SliceLayer>> layers = chart->sliceLayers();
    ASSERT_EQ(int(layers.size()), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(layers[size_t(i)]->index, i);
  }

  // `names` is what the data source answers for one slice; `line1` and `line2` are the texts
  // expected in text layers 1 and 2, layer 0 being the percentage.
  struct Case {
    std::optional<std::vector<std::string>> names;
    std::string line1, line2;
  };
  const std::vector<Case> cases{
      {std::vector<std::string>{"Work"}, "Work", ""},
      {std::vector<std::string>{"Work", "Gym"}, "Work,", "Gym"},
      {std::vector<std::string>{"Work", "Gym", "Read"}, "Work", "Gym.."},
      {std::vector<std::string>{}, "", ""},  // an empty list is no names
  };
  // The total is 10, so the first three slices have a share of 0.1 and the last one 0.7. There
  // must be one value per case, since case i is read from slice i.
  slices->values = {1, 1, 1, 7};
  for (const Case& c : cases) slices->names.push_back(c.names);
  chart->reloadData();
  std::vector<Ref<SliceLayer>> layers = chart->sliceLayers();
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(layers[i]->textLayers[1].string, cases[i].line1) << i;
    EXPECT_EQ(layers[i]->textLayers[2].string, cases[i].line2) << i;
  }
  // A tenth is small on a phone: tighter lines and smaller fonts; 70 % is not.
  EXPECT_DOUBLE_EQ(layers[0]->labelInterval, 12);
  EXPECT_DOUBLE_EQ(layers[0]->textLayers[1].font.pointSize(), 6);
  // The last slice has no names, yet its layer still shows the spacing and font of a large slice:
  // 12 pt as set in wheel(), against 6 pt for the tenth.
  EXPECT_DOUBLE_EQ(layers[3]->labelInterval, 16);
  EXPECT_DOUBLE_EQ(layers[3]->textLayers[1].font.pointSize(), 12);

  // `layers` was fetched before the switch, so these checks also require that the existing layers
  // are updated in place rather than replaced.
  chart->setShowPercentage(false);
  EXPECT_EQ(layers[3]->textLayers[0].string, "");
  chart->setShowPercentage(true);
  EXPECT_EQ(layers[3]->textLayers[0].string, "70%");
}

TEST_F(PieAndChartSettingsTest, SlicesAreDrawnInTheirColours) {
  auto chart = wheel();
  slices->values = {1, 1, 2};
  // The middle slice has no colour of its own and must fall back to the default for index 1.
  slices->colors = {ui::Color::redColor(), std::nullopt, ui::Color::blueColor()};
  chart->layoutIfNeeded();

  // The canvas has scale 2, while the probes below are given in points. With y growing downwards,
  // (130, 100) lies up and to the right of the centre.
  ui::Canvas canvas(chart->frame().size, 2);
  chart->render(canvas);
  Ref<ui::Image> image = canvas.makeImage();
  // The centre is at (100, 130): the first quarter is top right, the second bottom right, the
  // rest the left half; the probes stay clear of the texts.
  const auto expectColour = [&](double x, double y, const ui::Color& colour) {
    uint8_t want[4];
    colour.pixelBytes(want);
    const ui::RGBA8 got = image->pixelAtPoint(x, y);
    EXPECT_NEAR(got.r, want[0], 1) << x << "," << y;
    EXPECT_NEAR(got.g, want[1], 1) << x << "," << y;
    EXPECT_NEAR(got.b, want[2], 1) << x << "," << y;
  };
  expectColour(130, 100, ui::Color::redColor());
  expectColour(130, 160, Slicewheel::defaultColorForSliceAtIndex(1));
  expectColour(60, 130, ui::Color::blueColor());
  expectColour(100, 10, ui::Color::clearColor());  // above the pie

  // The colour of a slice without one of its own.
  ui::HSBA hsba;
  // The default colour is a static function of the index, so it can be asked for index 9 although
  // the chart has three slices. The expected hue is 0.05 + 0.02 = 0.07.
  ASSERT_TRUE(Slicewheel::defaultColorForSliceAtIndex(9).getHue(&hsba));
  EXPECT_NEAR(hsba.hue, 1.0 / 20 + 0.02, 1e-9);
  EXPECT_NEAR(hsba.saturation, 0.4, 1e-9);
  EXPECT_NEAR(hsba.brightness, 0.91, 1e-9);
}

// The second pie is not laid out by the test itself; its two slices and its raised reload count
// come from laying out the first one.
TEST_F(PieAndChartSettingsTest, LayingOutOnePieReloadsEveryPieOnce) {
  auto first = wheel();
  auto second = wheel(ui::Rect(0, 0, 300, 300));
  slices->values = {1, 2};
  first->layoutIfNeeded();
  const int before = second->reloadCount();
  EXPECT_EQ(second->sliceLayers().size(), 2u);

  // The new width makes the first pie's layout due again. Its radius becomes half the width, 240 /
  // 2 = 120.
  first->setFrame(ui::Rect(0, 0, 240, 300));
  first->layoutIfNeeded();
  EXPECT_EQ(second->reloadCount(), before + 1);
  EXPECT_DOUBLE_EQ(first->pieRadius, 120);

  // A data source that lays a pie out while being asked does not start another round.
  struct Relayout : Slices {
    Ref<Slicewheel> other;
    int numberOfSlicesInPieChart(Slicewheel& chart) override {
      if (other) {
        other->pieView()->setNeedsLayout();
        other->pieView()->layoutIfNeeded();
      }
      return Slices::numberOfSlicesInPieChart(chart);
    }
  };
  auto relayout = std::make_shared<Relayout>();
  relayout->values = {1};
  relayout->other = second;
  // The second pie keeps the plain `slices`, so the nested layout is triggered from the first
  // pie's questions alone.
  first->dataSource = relayout;
  const int firstBefore = first->reloadCount();
  first->reloadData();
  EXPECT_EQ(first->reloadCount(), firstBefore + 1);
  // Later questions to this data source are then answered without touching the second pie.
  relayout->other = nullptr;
}

// Row 0 of the settings holds the chart kind and row 1 the largest hour. A tap opens a value list,
// and a pick there returns to the same settings screen with the row's text updated.
TEST_F(PieAndChartSettingsTest, ChartSettingsStoreTheKindAndTheLargestHour) {
  auto screen = show(std::make_shared<CategoryStatisticsController>());
  screen->setCategory(CategoryService::sharedInstance().categoryByGUID(type("Work")));
  screen->onSettings();
  auto settings = top<BarChartSettingsController>();
  ASSERT_NE(settings, nullptr);
  settings->view()->layoutIfNeeded();
  EXPECT_EQ(settings->title(), "Settings");
  // Asks the table for the cell at each call, so a value changed in between is seen.
  const auto detail = [&](int row) {
    return std::dynamic_pointer_cast<DefaultViewCell>(
               settings->tableView->cellForRowAtIndexPath(ui::IndexPath{0, row}))
        ->detailLabel->text;
  };
  EXPECT_EQ(detail(0), "Histogram");
  EXPECT_EQ(detail(1), "24");

  struct Case {
    int row, pick;
    std::string shown;
  };
  // The kind is chosen twice, so the stored value must be the later one, Line, and not Area.
  for (const Case& c : std::vector<Case>{{0, 2, "Area"}, {0, 1, "Line"}, {1, 3, "8"}}) {
    ASSERT_TRUE(settings->tableView->tapRow(ui::IndexPath{0, c.row}));
    auto list = top<SelectValueViewController>();
    ASSERT_NE(list, nullptr);
    list->view()->layoutIfNeeded();
    ASSERT_TRUE(list->tableView->tapRow(ui::IndexPath{0, c.pick}));
    // The way back to the settings screen is checked once the work queued on the run loop is done.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(top<BarChartSettingsController>(), settings);
    EXPECT_EQ(detail(c.row), c.shown);
  }
  // Read from the service and not from the screen, which shows that the choices were stored.
  Ref<User> stored = UserService::sharedInstance().user();
  EXPECT_EQ(stored->barChartPlotType, BarChartPlotTypeLine);
  EXPECT_EQ(stored->barChartMaxHour, 8);

  // The list offers the hours with the stored one checked.
  ASSERT_TRUE(settings->tableView->tapRow(ui::IndexPath{0, 1}));
  auto list = top<SelectValueViewController>();
  EXPECT_EQ(list->values, (std::vector<std::string>{"1", "2", "4", "8", "16", "24"}));
  // Index 3 counts from zero: 1, 2, 4, 8.
  EXPECT_EQ(list->selectedIndex, 3);
}

TEST_F(PieAndChartSettingsTest, DurationAxisLabels) {
  const DurationAxisValueFormatter formatter;
  const charts::AxisValueFormatter asAxis = formatter.formatter();
  charts::ChartAxis axis;
  // Parts of a minute are cut off, not rounded: 3599.9 s is 59 m, and 9000.7 s is 2 h 30 min with
  // the rest dropped. Whole hours show the bare number, and NaN reads as zero.
  const std::vector<std::pair<double, std::string>> cases{
      {0, "0 m"},  {59, "0 m"},     {2700, "45 m"},    {3599.9, "59 m"}, {3600, "1"},
      {7200, "2"}, {5400, "01:30"}, {9000.7, "02:30"}, {NAN, "0 m"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(asAxis(value, axis), text) << value;

  // The row that holds a chart fills its content with one lying on its side.
  BarChartViewCell cell("Chart");
  ASSERT_NE(cell.barChartView, nullptr);
  EXPECT_EQ(cell.barChartView->kind(), "HorizontalBarChartView");
  EXPECT_TRUE(cell.barChartView->isDescendantOf(cell.customContentView().get()));
}

TEST_F(PieAndChartSettingsTest, HistoryDetailsRowsAreStatisticsCells) {
  // Registering the screens is what makes the table build StatisticsViewCell rows; with another
  // cell type the cast below gives null.
  StatisticsScreens::registerScreens();
  const std::string work = type("Work");
  auto node = std::make_shared<CategoryDuration>();
  node->level = 0;
  node->duration = 5400;
  node->categories = {work};
  auto table = std::make_shared<CategoryStatisticsTableView>(ui::Rect(0, 0, 320, 400),
                                                             ui::TableViewStyle::Plain);
  table->setCategoryToDurationStatistics({node});
  // The share is taken from this total, not from the sum of the rows: 5400 / 7200 = 75.0%.
  table->setTotalDuration(7200);
  table->reloadData();
  auto cell = std::dynamic_pointer_cast<StatisticsViewCell>(
      table->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->categoryLabel->text, "Work");
  EXPECT_EQ(cell->percentLabel->text, "75.0%");
  EXPECT_EQ(cell->selectionStyle, ui::TableViewCellSelectionStyle::None);
  EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(*table, ui::IndexPath{0, 0}), 36);
  // The cell maker is static and would outlive this test, so it is emptied for the tests that
  // follow.
  CategoryStatisticsTableView::setCellMaker({});
}

}  // namespace
