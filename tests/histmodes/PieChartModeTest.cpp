// Pie-chart mode: one slice per type with the statistics' shares, slice titles and percentages by
// their thresholds, mean colours of group slices, the legend's deleted types and row breaks, tap
// highlighting, and the details overlay opened from the row.
#include <cmath>
#include <map>
#include <numbers>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/DayInterval.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Logs/CustomFormatter.h"
#include "Classes/UI/Logs/HistoryViewController.h"
#include "Classes/UI/Logs/PieChartDetailsView.h"
#include "Classes/UI/Logs/PieChartViewCell.h"
#include "tests/histmodes/HistModesTestSupport.h"

namespace {

// Checks the pie mode at two levels. Some tests build a small tree by hand with the static helpers
// and give it to a bare cell, or to the cell's static title, colour and legend functions; the
// others store activities and read them back through the statistics service or a shown history
// screen. Tree nodes carry only type guids, so the types are saved first for names and colours to
// be found. The screen tests set the interval and the user's settings before they call for an
// update, because the slices, the details rows and the day lists all follow from those.
class PieChartModeTest : public HistModesTest {
 protected:
  // Makes a childless node. Several guids give a slice that merges types, and an empty set gives
  // one without any type; both are used in the colour test.
  static Ref<CategoryDuration> node(std::set<std::string> types, int64_t seconds, int level = 0) {
    auto d = std::make_shared<CategoryDuration>();
    d->categories = std::move(types);
    d->duration = seconds;
    d->level = level;
    return d;
  }
  // The same nodes serve as the top-level list and as the per-type list, so a hand-made tree
  // yields the same slices whichever of the two the cell reads.
  static Ref<LogsStatistics> statisticsOf(std::vector<Ref<CategoryDuration>> nodes) {
    auto s = std::make_shared<LogsStatistics>();
    s->setTopLevelDurations(nodes);
    s->setActivityTypeDurations(nodes);
    // The logged total is the sum of the nodes, and it is what shares are measured against: 970
    // and 30 seconds make 1000, so the second node is 3 %. Seconds must not be negative, since the
    // cast to unsigned would wrap.
    for (const auto& n : nodes) s->loggedDuration += uint64_t(n->duration);
    return s;
  }
  // Aims at the middle of a slice: half the sweep past its start angle, turned from degrees to
  // radians, at 70 % of the radius. A slice starting at 0 with a sweep of 240 is hit at 120
  // degrees. Centre and radius are read from the chart at the time of the call.
  static ui::Point pointInSlice(charts::PieChartView& chart, const charts::PieChartView::Slice& s) {
    const double angle = (s.startAngle + s.sweepAngle / 2) * std::numbers::pi / 180;
    const double r = chart.radius() * 0.7;
    const ui::Point c = chart.centerOfPie();
    return ui::Point{c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
  }
};

TEST_F(PieChartModeTest, SharesFromTheStatisticsOneSlicePerType) {
  std::string work = colouredType("Work", 0xFF0000), rest = colouredType("Rest", 0x00FF00);
  activity(work, {{at(2026, 2, 20, 9), at(2026, 2, 20, 12)}});
  activity(rest, {{at(2026, 2, 20, 13), at(2026, 2, 20, 14)}});
  Ref<LogsStatistics> stats = StatisticsService::logStatisticsForDateRange(
      DateRange::dateRangeFrom(at(2026, 2, 20, 0), at(2026, 2, 21, 0)));

  PieChartViewCell cell;
  cell.reloadWithStatistics(stats);
  std::vector<charts::PieChartView::Slice> slices = cell.pieChartView->slices();
  ASSERT_EQ(slices.size(), 2u);
  // Longest first: Work 3 h = 75 %, Rest 1 h = 25 %.
  EXPECT_EQ(slices[0].label, "Work");
  EXPECT_EQ(slices[0].valueText, "75.0%");
  // 10800 of 14400 seconds is 0.75 of the circle, so 270 degrees; the tolerance allows for
  // floating-point rounding.
  EXPECT_NEAR(slices[0].sweepAngle, 270, 1e-6);
  EXPECT_EQ(slices[0].color, colorWithRGB(0xFF0000));
  EXPECT_EQ(slices[1].label, "Rest");
  EXPECT_EQ(slices[1].valueText, "25.0%");
  // The second entry carries its own position, 1, as its data.
  EXPECT_EQ(cell.pieChartView->data()->dataSets[0]->entries[1]->data.asInteger(), 1);
  EXPECT_FALSE(cell.pieChartView->legend.enabled);
  EXPECT_TRUE(cell.pieChartView->centerText.empty());
  // The legend hangs under the row: one entry per slice.
  ASSERT_EQ(cell.legendView->superview(), cell.customContentView().get());
  // The frame is relative to the content view, so the legend begins 10 points below the height
  // worked out for the same statistics.
  EXPECT_EQ(cell.legendView->frame().y(), PieChartViewCell::heightWithStatistics(stats) + 10);
}

// The two limits differ in kind. A title needs more than 3 %, so 30 tenths stays bare and 31 is
// titled; a percentage needs at least 5 %, so 49 tenths has a title alone and 50 also shows
// "5.0%".
TEST_F(PieChartModeTest, TitlesOverThreePercentAndPercentagesFromFive) {
  struct Case {
    int64_t tenths;  // share of 1000 seconds
    bool titled;
    std::string percent;
  } cases[] = {{30, false, ""}, {31, true, ""}, {49, true, ""}, {50, true, "5.0%"}};
  for (const Case& c : cases) {
    // All four passes share one database, so the number in the name keeps the types of each pass
    // apart.
    std::string small = colouredType("Small" + std::to_string(c.tenths), 0x112233);
    std::string big = colouredType("Big" + std::to_string(c.tenths), 0x332211);
    PieChartViewCell cell;
    // The big node goes first, which puts the slice under test at index 1, and the two durations
    // add up to 1000 seconds.
    cell.reloadWithStatistics(
        statisticsOf({node({big}, 1000 - c.tenths), node({small}, c.tenths)}));
    auto slices = cell.pieChartView->slices();
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(!slices[1].label.empty(), c.titled) << c.tenths;
    EXPECT_EQ(slices[1].valueText, c.percent) << c.tenths;
  }
  EXPECT_EQ(CustomFormatter::stringFromNumber(12.34), "12.3%");
  // The limit is applied to the raw number, before rounding: 4.99 would print as 5.0 with one
  // decimal, yet it gives an empty string.
  EXPECT_EQ(CustomFormatter::stringFromNumber(4.99), "");
  // Under one second in all: no titles at all.
  std::string only = colouredType("Only", 0x445566);
  PieChartViewCell empty;
  // A total of 0 seconds leaves nothing to divide by, so whatever slices the chart makes must come
  // without a title.
  empty.reloadWithStatistics(statisticsOf({node({only}, 0)}));
  for (const auto& s : empty.pieChartView->slices()) EXPECT_TRUE(s.label.empty());
}

// The mean is taken per channel and cut down to a whole number: red and blue are each (255 + 0) /
// 2 = 127.5, which becomes 127 or 0x7F, and green stays 0. With no types there is nothing to
// average and the result is black.
TEST_F(PieChartModeTest, GroupSliceTakesTheMeanColourAndNoTypeGivesBlack) {
  std::string red = colouredType("Red", 0xFF0000), blue = colouredType("Blue", 0x0000FF);
  ui::Color mean = PieChartViewCell::colorForCategoryDuration(*node({red, blue}, 10));
  EXPECT_EQ(getRGB(mean), 0x7F007Fu);
  EXPECT_EQ(getRGB(PieChartViewCell::colorForCategoryDuration(*node({}, 10))), 0u);
  // Untracked time takes the pseudo type's colour.
  Ref<LogCategory> unlogged = LogCategory::unloggedCategory();
  EXPECT_EQ(getRGB(PieChartViewCell::colorForCategoryDuration(*node({*unlogged->guid}, 5))),
            uint32_t(unlogged->color));
}

TEST_F(PieChartModeTest, DeletedTypeIsMarkedInTheLegendAndLeftOutOfTheTitle) {
  std::string gym = colouredType("Gym", 0x00FF00), run = colouredType("Run", 0x0000FF);
  Error error;
  // The type is removed through the service while the node still holds its guid. The legend can
  // print the name "Gym" from that guid alone, so a removed type must stay readable.
  ASSERT_TRUE(CategoryService::sharedInstance().remove(
      CategoryService::sharedInstance().categoryByGUID(gym), &error));
  Ref<CategoryDuration> both = node({gym, run}, 3600);
  EXPECT_EQ(PieChartViewCell::titleForTypesDuration(*both), "Run");
  const std::string legend = PieChartViewCell::legendTextForDuration(*both);
  EXPECT_NE(legend.find("Gym [DELETED]"), std::string::npos) << legend;
  EXPECT_NE(legend.find("Run"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with the guid. A guid that belongs to no type is shown as it is, not dropped.
  EXPECT_EQ(
      PieChartViewCell::legendTextForDuration(*node({"NOT-A-TYPE"}, 60)).rfind("NOT-A-TYPE", 0),
      0u);
}

// The row break comes before an entry that does not fit, without asking whether the current row is
// still empty. The 200-letter name therefore leaves row 0 behind, and the short name finds row 1
// already full.
TEST_F(PieChartModeTest, TooWideLegendEntryStartsANewRowEvenFirst) {
  std::string longName(200, 'x');
  std::string wide = colouredType(longName, 0x123456), narrow = colouredType("A", 0x654321);
  Ref<ui::View> legend =
      PieChartViewCell::createLegendView(*statisticsOf({node({wide}, 100), node({narrow}, 50)}));
  // Row 0 stays empty, the wide entry gets row 1 and the next entry row 2.
  ASSERT_EQ(legend->subviews().size(), 3u);
  EXPECT_TRUE(legend->subviews()[0]->subviews().empty());
  // One entry is two views, so a count of 2 in each of these rows means that the entries do not
  // share a row.
  EXPECT_EQ(legend->subviews()[1]->subviews().size(), 2u);
  EXPECT_EQ(legend->subviews()[2]->subviews().size(), 2u);
  // The empty first row counts towards the height too: 3 rows of 16 points are 48.
  EXPECT_EQ(legend->frame().height(), 3 * 16.0);  // rows of font 12 + 4 on a phone
}

TEST_F(PieChartModeTest, GroupSettingSwitchesBetweenGroupAndTypeSlices) {
  auto group = std::make_shared<CategoryGroup>();
  group->guid = generateGUID();
  group->name = "Job";
  group->imageGuid = "cat_1";
  ASSERT_TRUE(dao->saveCategory(group));
  std::string a = colouredType("Mail", 0xFF0000, group->guid);
  std::string b = colouredType("Code", 0x0000FF, group->guid);
  activity(a, {{at(2026, 2, 20, 9), at(2026, 2, 20, 10)}});
  activity(b, {{at(2026, 2, 20, 11), at(2026, 2, 20, 13)}});
  // These statistics are read once and used for both settings, so one object has to hold the group
  // level as well as the type level.
  Ref<LogsStatistics> stats = StatisticsService::logStatisticsForDateRange(
      DateRange::dateRangeFrom(at(2026, 2, 20, 0), at(2026, 2, 21, 0)));
  PieChartViewCell cell;
  auto u = user();
  u->pieChartShowGroups = false;
  saveUser(u);
  // The setting is looked up at each reload, so the changed user has to be saved before this call;
  // neither a new cell nor new statistics are needed.
  cell.reloadWithStatistics(stats);
  EXPECT_EQ(cell.pieChartView->slices().size(), 2u);
  u = user();
  u->pieChartShowGroups = true;
  saveUser(u);
  cell.reloadWithStatistics(stats);
  ASSERT_EQ(cell.pieChartView->slices().size(), 1u);
  // Mail's 1 h and Code's 2 h are merged into the one group slice, 3 h of 3 h.
  EXPECT_EQ(cell.pieChartView->slices()[0].valueText, "100.0%");
}

TEST_F(PieChartModeTest, HistoryPieRowTapsHighlightThenClearAndDetailsListTheTree) {
  auto group = std::make_shared<CategoryGroup>();
  group->guid = generateGUID();
  group->name = "Job";
  group->imageGuid = "cat_1";
  ASSERT_TRUE(dao->saveCategory(group));
  std::string a = colouredType("Mail", 0xFF0000, group->guid);
  std::string b = colouredType("Code", 0x0000FF, group->guid);
  activity(a, {{at(2026, 2, 20, 9), at(2026, 2, 20, 10)}});
  activity(b, {{at(2026, 2, 20, 11), at(2026, 2, 20, 13)}});
  auto u = user();
  u->pieChartShowGroups = false;
  // Untracked time is switched off so that the pie starts with exactly two slices; the end of the
  // test switches it on from the cell's button.
  u->showUntrackedTime = false;
  saveUser(u);
  auto screen = show(std::make_shared<HistoryViewController>());
  ui::Application::sharedApplication().setKeyWindow(window.get());
  screen->currInterval = std::make_shared<DayInterval>(at(2026, 2, 20, 12));
  screen->updateData();
  screen->segmentedControl->setSelectedSegmentIndex(1);
  // Choosing the segment from code sends no action, so the handler that changes the mode is called
  // by hand.
  screen->viewTypeChanged();
  ASSERT_EQ(screen->viewMode, HistoryViewModePieChart);

  auto cell =
      std::dynamic_pointer_cast<PieChartViewCell>(screen->tableView->cellForRowAtIndexPath({1, 0}));
  ASSERT_NE(cell, nullptr);
  auto& chart = *cell->pieChartView;
  auto slices = chart.slices();
  ASSERT_EQ(slices.size(), 2u);  // Code 2 h, Mail 1 h
  EXPECT_EQ(slices[0].label, "Code");
  ASSERT_TRUE(chart.tap(pointInSlice(chart, slices[0])));
  ASSERT_EQ(chart.highlighted().size(), 1u);
  EXPECT_EQ(chart.highlighted()[0].entryIndex, 0);
  // While a slice is highlighted, a tap on a different one only clears the highlight. It takes a
  // second tap, with nothing highlighted, to select that slice.
  chart.tap(pointInSlice(chart, slices[1]));
  EXPECT_TRUE(chart.highlighted().empty());
  chart.tap(pointInSlice(chart, slices[1]));
  ASSERT_EQ(chart.highlighted().size(), 1u);
  EXPECT_EQ(chart.highlighted()[0].entryIndex, 1);

  // Details: the group, then its two types, each with its share of the total.
  cell->btnDetails->tap();
  // The mode views come from the factory installed in the fixture's set-up; the cast gives access
  // to the details overlay they keep.
  auto* modes = dynamic_cast<StandardHistoryModeViews*>(screen->modeViews());
  ASSERT_NE(modes, nullptr);
  Ref<PieChartDetailsView> details = modes->pieChartDetailsView;
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->superview(), nav->view().get());
  // The pie itself shows types here, but the details list the whole tree: one group row and two
  // type rows.
  ASSERT_EQ(details->tableView->numberOfRowsInSection(0), 3);
  const auto& rows = details->tableView->allItems;
  const uint64_t total = details->tableView->totalDuration;
  EXPECT_EQ(rows[0]->level, 0);
  EXPECT_EQ(CategoryStatisticsTableView::namesForNode(*rows[0]), "Job");
  EXPECT_EQ(CategoryStatisticsTableView::shareText(*rows[0], total), "100.0%");
  // Shares are collected by name, so the check does not depend on the order of the two types under
  // their group.
  std::map<std::string, std::string> shares;
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(rows[i]->level, 1);
    shares[CategoryStatisticsTableView::namesForNode(*rows[i])] =
        CategoryStatisticsTableView::shareText(*rows[i], total);
  }
  // Code has 7200 of 10800 seconds and Mail 3600, which round to 66.7 % and 33.3 %.
  EXPECT_EQ(shares["Code"], "66.7%");
  EXPECT_EQ(shares["Mail"], "33.3%");
  // The picture shrinks and the panel rises (375 x 667 phone).
  EXPECT_EQ(details->backView->frame(), ui::Rect(47, 21, 281, 479.25));
  EXPECT_EQ(details->detailsView->frame().y(), 188);
  details->closeArea->tap();
  // The local reference keeps the overlay alive after it has left the window, so its superview can
  // still be read.
  EXPECT_EQ(details->superview(), nullptr);

  // The untracked toggle flips the setting and adds the untracked slice.
  cell->btnShowUnlogged->tap();
  EXPECT_TRUE(user()->showUntrackedTime);
  auto again =
      std::dynamic_pointer_cast<PieChartViewCell>(screen->tableView->cellForRowAtIndexPath({1, 0}));
  // The table hands back the same cell object after the reload, which is why the earlier pointer
  // can be used for the slice count.
  ASSERT_EQ(again, cell);
  EXPECT_EQ(cell->pieChartView->slices().size(), 3u);
}

}  // namespace

namespace {

// The pie of a month or a year needs none of its days; the list shown afterwards has them all,
// with the totals the list makes itself (overlaps counted once).
TEST_F(PieChartModeTest, TheListShownAfterThePieHasThePeriodsDaysWithTheirTotals) {
  std::string work = colouredType("Work", 0xFF0000);
  // The two intervals share the hour from 11 to 12, so the day's tracked time is 4 h when overlaps
  // count once, not 3 h + 2 h = 5 h.
  activity(work, {{at(2026, 2, 20, 9), at(2026, 2, 20, 12)}, {at(2026, 2, 20, 11), at(2026, 2, 20, 13)}});
  activity(work, {{at(2026, 2, 3, 8), at(2026, 2, 3, 9)}});
  // This March entry belongs to the month shown first; none of it may remain once the screen has
  // stepped back to February.
  activity(work, {{at(2026, 3, 2, 9), at(2026, 3, 2, 10)}});
  auto pie = show(std::make_shared<HistoryViewController>());
  pie->currInterval = std::make_shared<MonthInterval>(at(2026, 3, 10, 12));
  pie->updateData();
  pie->segmentedControl->setSelectedSegmentIndex(1);
  pie->viewTypeChanged();
  pie->onPrevInterval();  // February, under the pie
  pie->segmentedControl->setSelectedSegmentIndex(0);
  pie->viewTypeChanged();

  // The reference is a second controller that never enters the pie mode, so its day groups come
  // from the plain list path.
  HistoryViewController list;
  list.currInterval = std::make_shared<MonthInterval>(at(2026, 2, 10, 12));
  list.updateData();
  // Both groupings are dereferenced below, so the test stops here if either is unset.
  ASSERT_TRUE(pie->dateIntervalsGroupedByDay && list.dateIntervalsGroupedByDay);
  ASSERT_EQ(pie->dateIntervalsGroupedByDay->size(), 2u);
  ASSERT_EQ(list.dateIntervalsGroupedByDay->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const Day2Logs& a = *(*pie->dateIntervalsGroupedByDay)[i];
    const Day2Logs& b = *(*list.dateIntervalsGroupedByDay)[i];
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.intervals.size(), b.intervals.size());
    EXPECT_EQ(a.trackedTime, b.trackedTime);
  }
  EXPECT_EQ((*pie->dateIntervalsGroupedByDay)[0]->intervals.size(), 2u);  // Feb 20, newest first
  // Two day sections and the one ahead of them.
  EXPECT_EQ(pie->tableView->numberOfSections(), 3);
}

TEST_F(PieChartModeTest, ThePieOfAPeriodReadsItsTreeWithoutIntervalObjects) {
  // Overlapping types, a piece under a minute and seconds off the minute: the pie's own reading
  // gives the tree the full statistics give, at either precision.
  std::string work = colouredType("Work", 0xFF0000), rest = colouredType("Rest", 0x00FF00);
  const Date nine = at(2026, 2, 20, 9);
  activity(work, {{nine.dateByAddingTimeInterval(17), at(2026, 2, 20, 12)}});
  activity(rest, {{at(2026, 2, 20, 11), at(2026, 2, 20, 13).dateByAddingTimeInterval(41)}});
  activity(rest, {{at(2026, 2, 3, 8), at(2026, 2, 3, 8).dateByAddingTimeInterval(30)}});
  auto pie = show(std::make_shared<HistoryViewController>());
  pie->currInterval = std::make_shared<MonthInterval>(at(2026, 2, 10, 12));
  // The pie is chosen before the first update, so this screen does not load the month as a list
  // beforehand.
  pie->segmentedControl->setSelectedSegmentIndex(1);
  pie->viewTypeChanged();
  // The precision is saved before the update in each pass, so the pie's reading and the full
  // statistics work under the same setting.
  for (TimePrecision precision : {TimePrecisionSeconds, TimePrecisionMinutes}) {
    Ref<User> u = user();
    u->timePrecision = precision;
    saveUser(u);
    pie->updateData();
    // An empty list shows that the tree was made without loading the intervals; the full
    // statistics below do hold them.
    EXPECT_TRUE(pie->logsStatistics->timeIntervals.empty());
    Ref<LogsStatistics> full =
        StatisticsService::logStatisticsForDateRange(pie->currInterval->dateRange());
    // The settings for the "other" share are copied from the screen before comparing, as the two
    // trees are only comparable under the same ones.
    full->setShowOther(pie->logsStatistics->showOther());
    full->setOtherGuid(pie->logsStatistics->otherGuid());
    EXPECT_EQ(pie->logsStatistics->loggedDuration, full->loggedDuration);
    EXPECT_EQ(pie->logsStatistics->otherDuration, full->otherDuration);
    const auto a = pie->logsStatistics->activityTypeDurations(), b = full->activityTypeDurations();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i]->categories, b[i]->categories);
      EXPECT_EQ(a[i]->duration, b[i]->duration);
    }
    // What needs the intervals reads them then: a new entry starts where the latest ended.
    Ref<TimeInterval> next = pie->smartTimeInterval();
    // The full list is newest first, so its front is the Rest interval entered as ending at
    // 13:00:41 on the 20th.
    EXPECT_EQ(next->range->fromDate(), full->timeIntervals.front()->range->toDate());
  }
}

}  // namespace
