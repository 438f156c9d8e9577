/*
 * Presents a goal, its progress and its history, and follows changes to the stored goal. Loading
 * computes the history and builds a single chart view, which later reloads move from one table
 * cell to the next. The goal, its statistics and the chart depend on each other in that order, so
 * an update refreshes them in the same order before reloading the rows. While the screen is
 * showing, a timer posts ticks that the progress row picks up through the notification center.
 */
#include "statistics/GoalDetailsController.h"

#include <algorithm>

#include "Classes/Service/FormatterService.h"
#include "Classes/Service/GoalService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/charts/BarChartDataSet.h"
#include "platform/charts/LineChartDataSet.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/services/RatingPrompt.h"
#include "platform/uikit/NavigationController.h"
#include "statistics/EditGoalController.h"
#include "statistics/GoalDetailsCell.h"
#include "statistics/GoalDetailsMarkerView.h"
#include "statistics/GoalInfoCell.h"
#include "theme/ApplicationTheme.h"

// Both the timer and the observer hold blocks that capture this controller, so neither may outlive
// it.
GoalDetailsController::~GoalDetailsController() {
  stopTimer();
  NotificationCenter::defaultCenter().removeObserver(this);
}

// The limits are exclusive: a view exactly 700 points high gets 280, and one of 500 gets 250. The
// chart's row and its cell both add 20 to this value, so they must keep using the same method.
double GoalDetailsController::chartHeight() {
  const double h = view()->frame().height();
  return h > 700 ? 400 : h > 500 ? 280 : 250;
}

void GoalDetailsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Details"));
  // The history must be ready before the chart is set up below, because the bars are made from it.
  if (goal) statistics = GoalService::sharedInstance().goalStatisticsForGoal(goal);
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonWithTitle(L("Goals"), *this);
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Edit"), [this] { onEdit(); });
  combinedChartView =
      std::make_shared<charts::CombinedChartView>(ui::Rect(0, 10, 320, chartHeight()));
  combinedChartView->chartDescription.enabled = false;
  setupBarChart();
  tableView->scrollEnabled = false;
  // Observed from loading until destruction, not just while visible, so a save made in the editor
  // on top of this screen still reaches it.
  NotificationCenter::defaultCenter().addObserver(kGoalUpdatedNotification, this,
                                                  [this](const Notification&) { goalUpdated(); });
}

void GoalDetailsController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // An earlier timer is stopped first; if the screen appeared twice in a row, the old repeating
  // timer would go on posting with nothing left to invalidate it.
  stopTimer();
  activityTimer = Timer::scheduledTimerWithTimeInterval(1.0, true, [this] { onTick(); });
  tableView->reloadData();
}

void GoalDetailsController::viewWillDisappear(bool animated) {
  AbstractViewController::viewWillDisappear(animated);
  stopTimer();
}

// May be called with no timer running, as happens on destruction after the screen has already
// disappeared.
void GoalDetailsController::stopTimer() {
  if (activityTimer) activityTimer->invalidate();
  activityTimer = nullptr;
}

void GoalDetailsController::onTick() {
  NotificationCenter::defaultCenter().post(kGoalTickNotification);
}

void GoalDetailsController::goalUpdated() {
  // A goal without a GUID cannot be looked up, and once the goal is found removed, later
  // notifications are ignored.
  if (!goal || !goal->guid || goalRemoved_) return;
  Ref<Goal> stored = GoalService::sharedInstance().findById(*goal->guid);
  if (!stored) {
    // Removed elsewhere: the screen keeps its last state, but there is nothing left to edit.
    goalRemoved_ = true;
    for (const auto& item : navigationItem().rightBarButtonItems) item->enabled = false;
    return;
  }
  // The goal is replaced before the history and chart are computed, since both read its duration,
  // type or period.
  goal = stored;
  // The period or the types may have changed, so the history is computed again.
  statistics = GoalService::sharedInstance().goalStatisticsForGoal(goal);
  setupBarChart();
  tableView->reloadData();
}

void GoalDetailsController::onEdit() {
  // The removed flag is checked here as well because a tap on the first row also leads here, past
  // the disabled Edit button.
  if (!goal || goalRemoved_) return;
  auto editor = std::make_shared<EditGoalController>();
  editor->setGoal(goal);
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(editor, true);
}

// Compares a period's time with the goal's duration. With a goal of 3600 seconds, 5400 gives a
// ratio of 1.5: good for a goal to reach, bad for the other types. A ratio of exactly 1 is good
// for both. A missing goal or a duration of zero or less gives white, which also avoids dividing
// by zero.
ui::Color GoalDetailsController::colorForGoalHistoryItem(const GoalHistoryItem& item) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Color good = theme->goalColorProgress1.value_or(ui::Color::greenColor());
  const ui::Color bad = theme->goalColorProgress6.value_or(ui::Color::redColor());
  if (!goal || goal->duration <= 0) return ui::Color::whiteColor();
  const double ratio = double(item.duration) / double(goal->duration);
  if (goal->goalType == Goal::kReachDuration) return ratio >= 1 ? good : bad;
  return ratio <= 1 ? good : bad;
}

// Rebuilds the labels, data sets and marker from the current goal and statistics, so it can be
// repeated after each change. It does nothing until the chart view exists.
void GoalDetailsController::setupBarChart() {
  if (!combinedChartView || !goal) return;
  charts::CombinedChartView& chart = *combinedChartView;
  chart.pinchZoomEnabled = false;
  chart.scaleXEnabled = false;
  chart.scaleYEnabled = false;

  DateFormatter dayFormatter(L("MMM d"));
  std::vector<Ref<charts::ChartEntry>> bars, line;
  std::vector<ui::Color> colors;
  xLabels.clear();
  // The index ties everything together: bar, line point, colour and x label of one period share
  // position i. A period without a start date therefore still adds an empty label, or the later
  // labels would shift onto the wrong bars.
  for (size_t i = 0; i < statistics.size(); ++i) {
    const GoalHistoryItem& item = statistics[i];
    const Ref<DateRange> period = item.interval ? item.interval->dateRange() : nullptr;
    xLabels.push_back(period && period->fromDate() ? dayFormatter.stringFromDate(*period->fromDate())
                                                   : "");
    Value data(Value::Dictionary{
        {"interval", Value(item.interval ? item.interval->title() : std::string())},
        {"duration", Value(FormatterService::formatDurationInMinutesAndHours(item.duration))}});
    // Values are plotted in hours: 5400 seconds makes a bar of 1.5, and a goal of 7200 seconds
    // puts the line at 2. The line point carries the same data as the bar, so the marker has the
    // same text for either.
    bars.push_back(charts::ChartEntry::make(double(i), double(float(item.duration) / 3600.0f), data));
    line.push_back(charts::ChartEntry::make(double(i), double(goal->duration) / 3600.0, data));
    colors.push_back(colorForGoalHistoryItem(item));
  }
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();

  auto lineSet = std::make_shared<charts::LineChartDataSet>(line, "");
  lineSet->setColor(theme->goalColorProgress1.value_or(ui::Color::greenColor()));
  lineSet->drawValuesEnabled = false;
  lineSet->drawCirclesEnabled = false;
  lineSet->drawFilledEnabled = false;
  auto lineData = std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{lineSet});
  lineData->setDrawValues(false);

  auto barSet = std::make_shared<charts::BarChartDataSet>(bars, "");
  barSet->colors = colors;
  auto barData = std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{barSet});
  barData->setValueFont(ui::Font::fontWithName("HelveticaNeue-Light", 10));
  barData->setDrawValues(false);

  chart.xAxis.labelPosition = charts::XAxisLabelPosition::Bottom;
  chart.xAxis.labelFont = ui::Font::systemFontOfSize(10);
  chart.xAxis.drawGridLinesEnabled = false;
  chart.xAxis.setLabelCount(3, false);
  chart.xAxis.valueFormatter = charts::indexAxisValueFormatter(xLabels);

  chart.leftAxis.labelFont = ui::Font::systemFontOfSize(10);
  chart.leftAxis.labelPosition = charts::YAxisLabelPosition::OutsideChart;
  chart.leftAxis.valueFormatter = charts::numberAxisValueFormatter(1);
  chart.leftAxis.spaceTop = 0.15;
  // Starting the axis at zero keeps the bar heights in proportion to the durations.
  chart.leftAxis.axisMinimum = 0;
  chart.leftAxis.setLabelCount(2, false);

  const ui::Color labels = theme->isDark() ? ui::Color::whiteColor() : ui::Color::darkGrayColor();
  chart.xAxis.labelTextColor = labels;
  chart.leftAxis.labelTextColor = labels;

  chart.drawGridBackgroundEnabled = false;
  chart.chartDescription.text = "";
  chart.legend.enabled = false;
  chart.rightAxis.enabled = false;

  auto marker = std::make_shared<GoalDetailsMarkerView>(
      colorWithRGBA(0xeeeeeeaa), ui::Font::systemFontOfSize(12), ui::Color::blackColor(),
      ui::EdgeInsets{8, 8, 20, 8}, chart.xAxis.valueFormatter);
  marker->minimumSize = ui::Size{80, 40};
  chart.setMarker(marker);

  auto data = std::make_shared<charts::CombinedChartData>();
  data->barData = barData;
  data->lineData = lineData;
  chart.setData(data);
}

int GoalDetailsController::numberOfSectionsInTableView(ui::TableView&) {
  // A per-activity goal has no periods to chart, so the chart section is left out; a missing goal
  // gets the same single section.
  return goal && goal->goalDurationType != Goal::kPerActivity ? 2 : 1;
}

Ref<ui::TableViewCell> GoalDetailsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) {
  if (path.section == 0 && path.row == 0) {
    auto cell = std::make_shared<GoalInfoCell>();
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setupWithGoal(goal);
    cell->prepareForTableView(table, path);
    return cell;
  }
  if (path.section == 0) {
    // Each reload creates a new progress cell, which subscribes to the ticks by itself, so the
    // controller keeps no reference to it.
    auto cell = std::make_shared<GoalDetailsCell>("CellInfoId");
    cell->setSelected(false);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->setupWithGoal(goal);
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<DefaultViewCell>("CellStatsId");
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  cell->titleLabel->text = "";
  cell->detailLabel->text = "";
  // The chart view outlives the cells, so it is taken out of its previous cell before being added
  // to the new one.
  combinedChartView->removeFromSuperview();
  const ui::Rect content = cell->contentView()->bounds();
  cell->setFrame(ui::Rect(0, 0, content.width(), chartHeight() + 20));
  // Held 10 points inside the row on every side, whatever size the row takes: placed by the
  // content's present bounds, so the table's own sizing of the row later moves it by the mask.
  const ui::Rect sized = cell->contentView()->bounds();
  // For a chart height of 280 the cell is 300 high; content of that height leaves the chart 280.
  // The lower bound of 0 prevents a negative height when the content is under 20 points.
  combinedChartView->setFrame(
      ui::Rect(10, 10, sized.width() - 20, std::max(0.0, sized.height() - 20)));
  combinedChartView->autoresizingMask = kAutoresizingFlexibleSize;
  cell->contentView()->addSubview(combinedChartView);
  return cell;
}

double GoalDetailsController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 1) return chartHeight() + 20;
  return path.row == 0 ? 50 : 48;
}

void GoalDetailsController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 0 && path.row == 0) onEdit();
}

void GoalDetailsController::viewDidAppear(bool animated) {
  AbstractViewController::viewDidAppear(animated);
  RatingPrompt::sharedInstance().showPromptIfConditionsMet();
}
