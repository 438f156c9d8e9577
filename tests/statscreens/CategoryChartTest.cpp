// The per-type month chart and the balloon marker: one bar per day of the month with the day
// labels of the axis formatter, month steps, the stored chart kind, and where the balloon goes.
#include "Classes/Model/User.h"
#include "Classes/UI/More/Settings/MoreScreenFactory.h"
#include "platform/charts/BarChartView.h"
#include "platform/charts/ChartAxis.h"
#include "statistics/BalloonMarker.h"
#include "statistics/CategoryStatisticsController.h"
#include "statistics/GoalDetailsMarkerView.h"
#include "statistics/StatisticsScreens.h"
#include "tests/statscreens/StatScreensTestSupport.h"
#include "types/CategoryDetailsController.h"

namespace {

// Drives the per-type chart screen against stored activities and checks what its views hold. Most
// checks put activities or a stored chart kind in place, hand the screen its category, show it and
// read the bar or line chart it built. The balloon test works on a bare chart and marker, and the
// last test goes through the factories other screens use. Category, activity and user set-up comes
// before show, because the first look at the screen is what the tests read.
class CategoryChartTest : public StatScreensTest {};

TEST_F(CategoryChartTest, OneBarPerDayWithTheDayLabelsOfTheAxis) {
  const std::string work = type("Work");
  activity(work, {{at(2026, 3, 4, 22), at(2026, 3, 5, 2)}});   // 2 h on each day
  activity(work, {{at(2026, 3, 5, 9), at(2026, 3, 5, 10)}});
  activity(work, {{at(2026, 3, 5, 9, 30), at(2026, 3, 5, 10, 30)}});  // overlap counted once
  auto screen = std::make_shared<CategoryStatisticsController>();
  screen->setCategory(CategoryService::sharedInstance().categoryByGUID(work));
  show(screen);
  EXPECT_EQ(screen->title(), "Work");
  ASSERT_NE(screen->barChartView, nullptr);
  EXPECT_EQ(screen->lineChartView, nullptr);
  // The test never picks a month, so this needs the screen to open on March 2026, the month of the
  // activities above.
  EXPECT_EQ(screen->plotTitle->text, "Mar, 2026");

  // The entries are borrowed from the chart's data and counted from zero, so index 3 is March 4
  // and index 4 is March 5. March 5 adds 2 h after midnight to the merged stretch 9:00 to 10:30,
  // which makes 3.5. After the month step the data is fetched again instead of reusing this
  // reference.
  const auto& entries = screen->barChartView->data()->dataSets.at(0)->entries;
  ASSERT_EQ(entries.size(), 31u);
  EXPECT_DOUBLE_EQ(entries[3]->y, 2.0);
  EXPECT_DOUBLE_EQ(entries[4]->y, 3.5);
  charts::ChartAxis axis;
  EXPECT_EQ(screen->barChartView->xAxis.valueFormatter(4, axis), "Mar 5, Thu");
  EXPECT_EQ(entries[4]->data["duration"].asString(), "03:30");
  // The balloon text joins the axis formatter's day with the duration text kept in the entry, not
  // the 3.5 of its height.
  screen->barChartView->marker()->refreshContent(entries[4], {});
  EXPECT_EQ(*std::dynamic_pointer_cast<BalloonMarker>(screen->barChartView->marker())->label(),
            "Mar 5, Thu, 03:30");

  screen->onPrev();
  EXPECT_EQ(screen->barChartView->data()->dataSets.at(0)->entries.size(), 28u);
  EXPECT_EQ(screen->plotTitle->text, "Feb, 2026");

  // Switching the kind stores it and shows the line chart over the same days.
  ASSERT_TRUE(screen->chartTypesControl->select(1));
  EXPECT_EQ(UserService::sharedInstance().user()->barChartPlotType, 1);
  ASSERT_NE(screen->lineChartView, nullptr);
  EXPECT_FALSE(screen->lineChartView->hidden);
  EXPECT_TRUE(screen->barChartView->hidden);
  EXPECT_EQ(screen->lineChartView->data()->dataSets.at(0)->entries.size(), 28u);
}

TEST_F(CategoryChartTest, AStoredAreaKindSelectsTheSecondSegment) {
  Ref<User> user = UserService::sharedInstance().user();
  // The kind has to be stored before the screen is shown, since only one of the two charts is
  // built at first.
  user->barChartPlotType = BarChartPlotTypeArea;
  UserService::sharedInstance().updateUser(user);
  auto screen = std::make_shared<CategoryStatisticsController>();
  screen->setCategory(CategoryService::sharedInstance().categoryByGUID(type("Work")));
  show(screen);
  EXPECT_EQ(screen->chartTypesControl->selectedSegmentIndex, 1);
  EXPECT_NE(screen->lineChartView, nullptr);
  EXPECT_EQ(screen->barChartView, nullptr);
}

TEST_F(CategoryChartTest, BalloonStaysInsideTheChartAndFlipsBelowAtTheTop) {
  auto chart = std::make_shared<charts::BarChartView>(ui::Rect(0, 0, 300, 200));
  auto marker = std::make_shared<BalloonMarker>(ui::Color::grayColor(),
                                                ui::Font::systemFontOfSize(12),
                                                ui::Color::blackColor(), ui::EdgeInsets{8, 8, 20, 8});
  chart->setMarker(marker);
  // The marker gets a bare pointer and no share in ownership, so the chart must stay alive while
  // offsets are computed.
  marker->chartView = chart.get();
  marker->setLabel("Mar 5, Thu, 03:30");
  const ui::Size s = marker->size;
  // The extra 16 is the left and right inset, 8 each.
  EXPECT_DOUBLE_EQ(s.width, ui::Font::systemFontOfSize(12).widthOfText("Mar 5, Thu, 03:30") + 16);

  struct Case {
    ui::Point p;
    ui::Point expected;
  };
  // Offsets are relative to a balloon centred on the point and drawn above it. With a width of
  // 100, a point at x = 5 would start it at -45, and an offset of 53 brings its left edge to 8. At
  // x = 295 an offset of -53 brings its right edge to 292, again 8 inside.
  const std::vector<Case> cases{
      {{150, 100}, {0, 0}},                                        // room all round
      {{5, 100}, {8 - (5 - s.width / 2), 0}},                      // pushed right of the left edge
      {{295, 100}, {300 - (295 - s.width / 2) - s.width - 8, 0}},  // pushed left
      {{150, 10}, {0, s.height + 8}},                              // flips below the point
  };
  for (const Case& c : cases) {
    const ui::Point o = marker->offsetForDrawingAtPoint(c.p);
    EXPECT_DOUBLE_EQ(o.x, c.expected.x) << c.p.x << "," << c.p.y;
    EXPECT_DOUBLE_EQ(o.y, c.expected.y) << c.p.x << "," << c.p.y;
  }

  // The minimum size wins for a short text; the base shows the value as a number.
  marker->minimumSize = ui::Size{80, 50};
  // The label is set after the minimum size, and the resulting size is read only then.
  marker->setLabel("1");
  EXPECT_EQ(marker->size, (ui::Size{80, 50}));
  marker->refreshContent(charts::ChartEntry::make(0, 3), {});
  EXPECT_EQ(*marker->label(), "3.0");
  EXPECT_EQ(BalloonMarker::shortestNumberText(2.5), "2.5");

  // An entry without data keeps the goal marker's text.
  GoalDetailsMarkerView goalMarker(ui::Color::grayColor(), ui::Font::systemFontOfSize(12),
                                   ui::Color::blackColor(), ui::EdgeInsets{8, 8, 20, 8}, nullptr);
  goalMarker.setLabel("kept");
  goalMarker.refreshContent(charts::ChartEntry::make(0, 3), {});
  EXPECT_EQ(*goalMarker.label(), "kept");
  // The height is 3 but the text is 01:00, so the goal marker reads the entry's data and not its
  // value.
  goalMarker.refreshContent(
      charts::ChartEntry::make(0, 3, Value(Value::Dictionary{{"duration", Value("01:00")}})), {});
  EXPECT_EQ(*goalMarker.label(), "01:00");
}

}  // namespace

namespace {

TEST_F(CategoryChartTest, RegisteredScreensAreMadeWhereOtherScreensOpenThem) {
  // Registration has to come first, because the factories below are asked for these screens by
  // name or through the details screen.
  StatisticsScreens::registerScreens();
  EXPECT_EQ(MoreScreenFactory::make("GoalsController")->kind(), "GoalsController");
  EXPECT_EQ(MoreScreenFactory::make("SelectReportDataViewController")->kind(),
            "SelectReportDataViewController");
  // The local variable hides the fixture's helper of the same name, hence the explicit this.
  auto type = CategoryService::sharedInstance().categoryByGUID(this->type("Work"));
  auto chart = std::dynamic_pointer_cast<CategoryStatisticsController>(
      CategoryDetailsController::barChartScreenFactory()(type));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->category, type);
}

}  // namespace
