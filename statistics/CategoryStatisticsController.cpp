/*
 * Draws one category's daily hours for a month in a bar chart or a line chart. viewDidLoad builds
 * the two fixed rows, the month bar and the kind switch, but no chart. reloadData reads the kind
 * from the current user, creates the matching chart on first use, hides the other and calls
 * initDataSource. That method turns the logs of the current interval into day labels and entries
 * and feeds whichever charts exist. The month arrows replace the interval and run initDataSource
 * again, while the switch saves the kind first and then goes through reloadData.
 */
#include "statistics/CategoryStatisticsController.h"

#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/charts/BarChartDataSet.h"
#include "platform/charts/LineChartDataSet.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Localization.h"
#include "platform/services/RatingPrompt.h"
#include "platform/uikit/NavigationController.h"
#include "statistics/BarChartSettingsController.h"
#include "statistics/GoalDetailsMarkerView.h"
#include "theme/ApplicationTheme.h"

// Builds the views from the outside in: cells first, then the views that take their size from the
// laid-out content areas, and last the interval and the first data pass.
void CategoryStatisticsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  setTitle(category ? category->name.value_or("") : "");
  selectIntervalCell = std::make_shared<DefaultViewCell>("Select1");
  selectIntervalCell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  chartCell = std::make_shared<DefaultViewCell>("Chart");
  chartCell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  // Both rows are filled by views of their own; the cell's placeholder caption would show
  // through the title bar and beside the chart.
  selectIntervalCell->titleLabel->text.clear();
  chartCell->titleLabel->text.clear();
  // The month bar and the chart fill their rows to the right edge: no room kept for an
  // accessory.
  selectIntervalCell->accessoryView = nullptr;
  chartCell->accessoryView = nullptr;
  // The heights 40 and 300 match those heightForRowAtIndexPath returns, so the views are measured
  // at the size the rows will have.
  selectIntervalCell->setFrame(ui::Rect(0, 0, view()->frame().width(), 40));
  chartCell->setFrame(ui::Rect(0, 0, view()->frame().width(), 300));
  // Layout has to run before the content views' bounds are read below, since the bar, title,
  // switch and chart positions are computed from them.
  selectIntervalCell->layoutIfNeeded();
  chartCell->layoutIfNeeded();

  // The bar and the chart fill their rows' cards: the older themes draw a row as a card inset by
  // the theme's margin (wider on a tablet), and a chart spanning the whole row would stand out
  // past the card's sides.
  const ui::Rect titleBounds = selectIntervalCell->customContentView()->bounds();
  titleView = std::make_shared<ui::View>(titleBounds);
  titleView->autoresizingMask = kAutoresizingFlexibleSize;
  if (theme->ios7StyleTheme) titleView->backgroundColor = theme->barChartTitleBkgndColor;
  selectIntervalCell->customContentView()->addSubview(titleView);

  // The container starts at the full content size and gets its final frame further down, once the
  // bottom of the switch is known.
  const ui::Rect chartBounds = chartCell->customContentView()->bounds();
  chartContainerView = std::make_shared<ui::View>(chartBounds);
  chartContainerView->backgroundColor = theme->cellBackgroundGradientFromColor;
  chartCell->customContentView()->addSubview(chartContainerView);

  prevButton = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(0, 0, 44, 40));
  prevButton->setImage(theme->imageLogsCellArrowLeft());
  prevButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onPrev(); });
  titleView->addSubview(prevButton);
  // The next-month arrow ends a point short of the row's right edge: 10 points past the bar as
  // it would be with the 11 points a row keeps for its accessory, so it stays on the screen.
  nextButton = std::make_shared<ui::Button>(
      ui::ButtonType::Custom,
      ui::Rect(titleBounds.width() - 1 - 44, (titleBounds.height() - 40) / 2, 44, 40));
  nextButton->setImage(theme->imageLogsCellArrowRight());
  nextButton->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  nextButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onNext(); });
  titleView->addSubview(nextButton);

  // The title is centred by halving the space left over: in a bar 320 points wide, x is (320 -
  // 150) / 2 = 85. The two flexible margins keep it centred when the width changes.
  plotTitle = std::make_shared<ui::Label>(ui::Rect((titleBounds.width() - 150) / 2,
                                                   (titleBounds.height() - 26) / 2, 150, 26));
  plotTitle->textAlignment = ui::TextAlignment::Center;
  plotTitle->backgroundColor = ui::Color::clearColor();
  plotTitle->textColor = theme->plotTitleColor.value_or(ui::Color::darkGrayColor());
  plotTitle->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin;
  titleView->addSubview(plotTitle);

  chartTypesControl =
      std::make_shared<ui::SegmentedControl>(std::vector<std::string>{L("Histogram"), L("Area")});
  const ui::Size segmentSize{200, 30};
  chartTypesControl->setFrame(ui::Rect((chartBounds.width() - segmentSize.width) / 2, 5,
                                       segmentSize.width, segmentSize.height));
  chartTypesControl->autoresizingMask =
      kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin;
  // The switch has two segments for three stored kinds. Line and area share the second one, as
  // reloadData shows the same line chart for both.
  const int stored = currentUser()->barChartPlotType;
  chartTypesControl->selectedSegmentIndex =
      stored == BarChartPlotTypeLine || stored == BarChartPlotTypeArea ? 1 : 0;
  chartTypesControl->addTarget(ui::kValueChanged, [this](ui::Control& sender) {
    onChange(static_cast<ui::SegmentedControl&>(sender).selectedSegmentIndex);
  });
  setupSegmentedControl();
  // The switch goes into the cell's content view rather than the chart container, so it stays
  // visible whichever chart is shown.
  chartCell->customContentView()->addSubview(chartTypesControl);

  // The switch ends at 5 + 30 = 35, so the container starts at 40. In a content area 300 points
  // high it is 300 - 10 - 40 = 250 high, leaving 10 points free at the bottom.
  const double top = chartTypesControl->frame().maxY() + 5;
  chartContainerView->setFrame(
      ui::Rect(0, top, chartBounds.width(), chartBounds.height() - 10 - top));
  chartContainerView->autoresizingMask = kAutoresizingFlexibleSize;

  // This replaces any interval set before the view loaded. It must precede initDataSource, which
  // returns at once without an interval.
  interval = std::make_shared<MonthInterval>();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
  // No chart exists yet, so this pass prepares the day labels and the month title; the chart is
  // created and filled from viewWillAppear.
  initDataSource();
}

// Running on each appearance picks up logs or a plot kind changed while another screen was in
// front.
void CategoryStatisticsController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  reloadData();
}

void CategoryStatisticsController::setupSegmentedControl() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->ios7StyleTheme) {
    // A theme without a tint of its own for the switch falls back to its navigation bar colour.
    chartTypesControl->tintColor =
        theme->segmCtrlTintColor ? theme->segmCtrlTintColor : theme->navigationBarColor;
  } else {
    // The older themes title the segments in their unselected label colour and the selected
    // one in white on it; the control draws both from its tint (the selected label colour, a
    // white, would leave the unselected title white on the light cards).
    chartTypesControl->tintColor = theme->colorForSCUnselLabel;
  }
}

// Leaves 10 points at the left, right and bottom, and the given top offset. In a container of 320
// by 250 with top 5, the chart is 300 wide and 250 - 10 - 5 = 235 high. Pinching and scaling are
// turned off on both axes, so the whole month stays in view.
void CategoryStatisticsController::placeChart(charts::BarLineChartView& chart, double top) {
  const ui::Rect c = chartContainerView->bounds();
  chart.setFrame(ui::Rect(10, top, c.width() - 20, c.height() - 10 - top));
  chart.autoresizingMask = kAutoresizingFlexibleSize;
  chart.pinchZoomEnabled = false;
  chart.scaleXEnabled = false;
  chart.scaleYEnabled = false;
}

// Creates the chart without data; initDataSource has to run afterwards to give it axes, marker and
// entries.
void CategoryStatisticsController::generateBarPlot() {
  barChartView = std::make_shared<charts::BarChartView>();
  placeChart(*barChartView, 5);
  chartContainerView->addSubview(barChartView);
}

void CategoryStatisticsController::generateLinePlot() {
  lineChartView = std::make_shared<charts::LineChartView>();
  // The line chart's top is 5 pt below the bottom of the chart-kind switch.
  placeChart(*lineChartView, chartTypesControl ? chartTypesControl->frame().maxY() + 5 : 5);
  chartContainerView->addSubview(lineChartView);
}

// Makes the stored kind visible. A chart is built the first time its kind is needed and then kept
// hidden, not destroyed, when the other takes over. A kind that matches none of the three leaves
// the visibility as it was.
void CategoryStatisticsController::reloadData() {
  const int kind = currentUser()->barChartPlotType;
  if (kind == BarChartPlotTypeHistogram) {
    if (!barChartView) generateBarPlot();
    barChartView->hidden = false;
    if (lineChartView) lineChartView->hidden = true;
  } else if (kind == BarChartPlotTypeLine || kind == BarChartPlotTypeArea) {
    if (!lineChartView) generateLinePlot();
    lineChartView->hidden = false;
    if (barChartView) barChartView->hidden = true;
  }
  // This comes after the chart is created, because initDataSource skips a chart that is still
  // null.
  initDataSource();
}

// Steps to a new interval object; the entries and labels are then rebuilt from the logs, as
// nothing is cached per month.
void CategoryStatisticsController::onPrev() {
  interval = interval->prev();
  initDataSource();
  updateTitle();
}

void CategoryStatisticsController::onNext() {
  interval = interval->next();
  initDataSource();
  updateTitle();
}

// The kind must be written to the user before reloadData, which takes it from there and not from
// the segment.
void CategoryStatisticsController::onChange(int segment) {
  Ref<User> user = currentUser();
  user->barChartPlotType = segment;
  UserService::sharedInstance().updateUser(user);
  reloadData();
}

void CategoryStatisticsController::onSettings() {
  if (ui::NavigationController* nav = navigationController())
    nav->pushViewController(std::make_shared<BarChartSettingsController>(), true);
}

// The month is named after the first day of the range, for example "Mar, 2024". With no interval
// or no range the old title stays.
void CategoryStatisticsController::updateTitle() {
  if (!interval || !interval->dateRange()) return;
  DateFormatter formatter("MMM, yyyy");
  plotTitle->text = formatter.stringFromDate(*interval->dateRange()->fromDate());
}

// Sets the look shared by both charts. Call it after dayLabels is filled and before the marker is
// made: the x axis formatter is built from the labels, and the marker is given that formatter.
void CategoryStatisticsController::applyAxes(charts::BarLineChartView& chart, bool histogram) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  chart.xAxis.labelPosition = charts::XAxisLabelPosition::Bottom;
  chart.xAxis.labelFont = ui::Font::systemFontOfSize(10);
  chart.xAxis.drawGridLinesEnabled = false;
  chart.xAxis.setLabelCount(3, false);
  // Entry x values are indexes into dayLabels, so x = 4 is labelled with the fifth day. The
  // formatter is rebuilt on each data pass because the labels change with the month.
  chart.xAxis.valueFormatter = charts::indexAxisValueFormatter(dayLabels);
  chart.leftAxis.labelFont = ui::Font::systemFontOfSize(10);
  chart.leftAxis.setLabelCount(3, false);
  chart.leftAxis.valueFormatter = charts::numberAxisValueFormatter(1);
  chart.leftAxis.labelPosition = charts::YAxisLabelPosition::OutsideChart;
  chart.leftAxis.spaceTop = 0.15;
  // Pinning the axis to zero keeps bar heights proportional to the hours; otherwise a month of
  // similar days could start its axis near the smallest value.
  chart.leftAxis.axisMinimum = 0;
  // Label colours are white on a dark theme and dark gray for a histogram on a light one. A line
  // chart on a light theme keeps the chart's default colour.
  if (histogram || theme->isDark()) {
    const ui::Color c = theme->isDark() ? ui::Color::whiteColor() : ui::Color::darkGrayColor();
    chart.xAxis.labelTextColor = c;
    chart.leftAxis.labelTextColor = c;
  }
  chart.chartDescription.text = "";
  chart.legend.enabled = false;
  chart.rightAxis.enabled = false;
}

// Rebuilds the labels and entries for the month and hands them to every existing chart, including
// a hidden one. Without an interval or a date range it returns early and leaves the previous data
// in place.
void CategoryStatisticsController::initDataSource() {
  if (!interval || !interval->dateRange()) return;
  const Calendar& calendar = FormatterService::sharedInstance().currentCalendar();
  const Ref<DateRange>& month = interval->dateRange();
  const CalendarUnits ymd = CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay;
  const DateComponents first = calendar.components(ymd, *month->fromDate());
  // The range's end is moved back one day to get the last day to count: an end of 1 April gives 31
  // March.
  const DateComponents last =
      calendar.components(ymd, calendar.dateByAddingUnit(CalendarUnitDay, -1, *month->toDate()));
  // The list holds the one category, or stays empty when none is set.
  std::vector<Ref<LogCategory>> types;
  if (category) types.push_back(category);
  const auto intervals = LogService::sharedInstance().logsForDateRange(month, types);
  const auto days = StatisticsService::statisticsByDaysForIntervals(intervals, first, last);

  DateFormatter dayFormatter(L("MMM d, ccc"));
  dayLabels.clear();
  std::vector<Ref<charts::ChartEntry>> entries;
  // One label and one entry are added per day in the same pass, which keeps the index i valid for
  // both. The label and the formatted duration travel with the entry as its data, ready for the
  // marker.
  for (size_t i = 0; i < days.size(); ++i) {
    const Date day = calendar.dateFromComponents(days[i].dayComponents);
    dayLabels.push_back(dayFormatter.stringFromDate(day));
    Value data(Value::Dictionary{
        {"interval", Value(dayLabels.back())},
        {"duration", Value(FormatterService::formatDurationInMinutesAndHours(days[i].duration))}});
    // Seconds become hours for the y axis: 5400 gives 1.5. Converting to double before dividing
    // keeps the fraction, so 2700 gives 0.75 instead of 0.
    entries.push_back(charts::ChartEntry::make(double(i), double(days[i].duration) / 3600.0, data));
  }

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::EdgeInsets insets{8, 8, 20, 8};
  if (barChartView) {
    auto set = std::make_shared<charts::BarChartDataSet>(entries, "");
    set->setColor(ui::Color::grayColor());
    auto data = std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{set});
    data->setValueFont(ui::Font::fontWithName("HelveticaNeue-Light", 10));
    data->setDrawValues(false);
    // The axes are set up before the marker below, which copies or refers to the formatter
    // assigned here.
    applyAxes(*barChartView, true);
    barChartView->drawGridBackgroundEnabled = false;
    barChartView->setMarker(std::make_shared<GoalDetailsMarkerView>(
        colorWithRGBA(0xEEEEEEAA), ui::Font::systemFontOfSize(12), ui::Color::blackColor(), insets,
        barChartView->xAxis.valueFormatter));
    barChartView->setData(data);
  }
  // The line chart gets its own data set and marker over the same entries. Both line and area
  // kinds come through here, so both are smoothed and filled.
  if (lineChartView) {
    auto set = std::make_shared<charts::LineChartDataSet>(entries, "");
    set->mode = charts::LineMode::CubicBezier;
    set->cubicIntensity = 0.3;
    set->drawFilledEnabled = true;
    set->fillColor = ui::Color::lightGrayColor();
    set->setColor(ui::Color::grayColor());
    set->setCircleColor(ui::Color::grayColor());
    set->circleRadius = 3;
    set->drawCircleHoleEnabled = false;
    set->drawIconsEnabled = false;
    auto data = std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{set});
    data->setValueFont(ui::Font::fontWithName("HelveticaNeue-Light", 10));
    data->setDrawValues(false);
    applyAxes(*lineChartView, false);
    lineChartView->setMarker(std::make_shared<GoalDetailsMarkerView>(
        ui::Color::colorWithWhite(180 / 255.0, 1), ui::Font::systemFontOfSize(12),
        ui::Color::whiteColor(), insets, lineChartView->xAxis.valueFormatter));
    lineChartView->setData(data);
  }
  updateTitle();
}

// The rating prompt is offered a chance on each appearance, once the screen is showing; whether it
// opens is decided by its own conditions.
void CategoryStatisticsController::viewDidAppear(bool animated) {
  AbstractViewController::viewDidAppear(animated);
  RatingPrompt::sharedInstance().showPromptIfConditionsMet();
}
