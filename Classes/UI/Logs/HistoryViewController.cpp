/*
 * Drives a table, a pie chart and a calendar from one period, currInterval. updateData reads the
 * statistics of that period and rebuilds the day list or the per-type list, together with the
 * calendar's days; the table methods just read these results. They choose their branch from
 * search, viewMode and the user's view type, so those and the lists must agree before a reload.
 * For long periods the pie chart loads totals first, and the intervals follow when another mode or
 * a new activity needs them. Search has its own day list and is tested first in the table methods.
 */
#include "Classes/UI/Logs/HistoryViewController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/DayInterval.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Model/User.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/Model/YearInterval.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/EmptyDataSetCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIViewResizable.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "Classes/UI/Logs/ActivityTypeHistoryController.h"
#include "Classes/UI/Logs/EditActivityController.h"
#include "Classes/UI/Logs/EditIntervalViewController.h"
#include "Classes/UI/Logs/GroupedLogsViewCell.h"
#include "Classes/UI/Logs/HistoryText.h"
#include "Classes/UI/Logs/IntervalRemovalPrompt.h"
#include "Classes/UI/Logs/LogViewCell.h"
#include "Classes/UI/Logs/SelectIntervalTypeViewCell.h"
#include "Classes/UI/Logs/SelectIntervalViewCell.h"
#include "app/lib/NGTestTabBarController.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ShakeResponder.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {

constexpr const char* kActivityTypeStatisticsChanged = "activityTypeStatisticsChanged";

// A missing interval or range counts as start 0. The strict comparison is what sorting requires,
// and with stable_sort intervals of equal start keep their order.
bool sortNewestFirst(const Ref<TimeInterval>& a, const Ref<TimeInterval>& b) {
  const int64_t sa = a && a->range ? a->range->fromDateSeconds() : 0;
  const int64_t sb = b && b->range ? b->range->fromDateSeconds() : 0;
  return sa > sb;
}

// Empty both when the period has no range and when the range has no start, so callers supply their
// own fallback.
std::optional<Date> startOf(const Interval& interval) {
  return interval.dateRange() ? interval.dateRange()->fromDate() : std::nullopt;
}

// The first stacked per-type history, if any.
ActivityTypeHistoryController* typeHistoryOnStack(ui::NavigationController* nav) {
  if (!nav) return nullptr;
  for (const auto& vc : nav->viewControllers()) {
    // The pointer is borrowed from the navigation stack and is good only while that screen stays
    // there, so it is used at once and not kept.
    if (auto* history = dynamic_cast<ActivityTypeHistoryController*>(vc.get())) return history;
  }
  return nullptr;
}

}  // namespace

HistoryViewController::HistoryViewController() { hidesBottomBarWhenPushed = false; }

// The handlers capture this, so they must go before the object does. The owner is the
// AbstractViewController address, the same cast as at registration; the address of another base
// could differ and would then remove nothing.
HistoryViewController::~HistoryViewController() {
  NotificationCenter::defaultCenter().removeObserver(static_cast<AbstractViewController*>(this));
}

bool HistoryViewController::isPhone() const {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
}

// Callers change the shared user object in place and then call this to store it. Without a user
// nothing is written.
void HistoryViewController::saveUser() {
  if (Ref<User> user = currentUser()) UserService::sharedInstance().updateUser(user);
}

// --- Lifecycle ---

void HistoryViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  intervalChanged = false;
  // The day that the Day and Week choices return to; it follows the period when the user steps
  // back or forward.
  prevDayInterval = Date::now();
  Ref<User> user = currentUser();
  // The stored type picks the first period. No user, or a type not listed here, gives a day.
  switch (user ? user->historyIntervalType : HistoryIntervalTypeDay) {
    case HistoryIntervalTypeWeek:
      currInterval = std::make_shared<WeekInterval>();
      break;
    case HistoryIntervalTypeMonth:
      currInterval = std::make_shared<MonthInterval>();
      break;
    case HistoryIntervalTypeYear:
      currInterval = std::make_shared<YearInterval>();
      break;
    default:
      currInterval = std::make_shared<DayInterval>();
      break;
  }

  modeViews_ = HistoryModeViews::make(*this);
  const ui::Rect full = fullViewRect();
  const ui::Rect calendarFrame(0, 0, full.width(), full.height());
  // No mode views, or a null calendar from them, leads to an empty view. Later code uses
  // calendarView without a null check, also as the measure for the table's frame, so it has to
  // exist from here on.
  calendarView = modeViews_ ? modeViews_->calendarView(calendarFrame) : nullptr;
  if (!calendarView) calendarView = std::make_shared<ui::View>(calendarFrame);
  calendarView->autoresizingMask = kAutoresizingFlexibleSize;
  calendarView->setFrame(ui::Rect(full.origin, view()->bounds().size));
  calendarView->hidden = true;
  view()->addSubview(calendarView);

  segmentedControl = std::make_shared<QMSegmentedControl>();
  segmentedControl->addTarget(ui::kValueChanged, [this](ui::Control&) { viewTypeChanged(); });
  // Needs currInterval, since the kind of period decides the number of segments. The control must
  // also exist before restoreBarItems puts it in the title.
  setupSegmentedControl();
  restoreBarItems();

  NotificationCenter& center = NotificationCenter::defaultCenter();
  const void* owner = static_cast<AbstractViewController*>(this);
  for (const char* name : {kLogAddedNotification, kCategoryUpdatedNotification,
                           kBackupRestoredNotification, kWatchUpdatedNotification}) {
    center.addObserver(name, owner, [this](const Notification&) { logsUpdated(); });
  }
  // The settings change replaces the base screen's plain reload.
  center.removeObserver(owner, kGlobalSettingsChangedNotification);
  // Added after the removal above, which goes by owner and name and would otherwise take this
  // observer away too.
  center.addObserver(kGlobalSettingsChangedNotification, owner,
                     [this](const Notification&) { settingsChanged(); });
  center.addObserver(kKeyboardDidShowNotification, owner, [this](const Notification& n) {
    // Used when the notification carries no numeric keyboard height.
    double height = 216;
    if (n.userInfo.isDictionary()) {
      const Value& h = n.userInfo["UIKeyboardFrameEndUserInfoKey"]["height"];
      if (h.isNumber()) height = h.asReal();
    }
    keyboardDidShow(height);
  });
  center.addObserver(kKeyboardWillHideNotification, owner,
                     [this](const Notification&) { keyboardWillHide(); });
  updateData();
}

void HistoryViewController::restoreBarItems() {
  navigationItem().titleView = segmentedControl;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::searchButtonWithTarget([this] { onSearch(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::addButtonWithTarget([this] { onAdd(); });
}

void HistoryViewController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // Makes up for the changes that logsUpdated put off while the screen was hidden; several of them
  // cost one read.
  if (needsUpdate) updateData();
  needsUpdate = false;
}

void HistoryViewController::viewDidAppear(bool animated) {
  AbstractViewController::viewDidAppear(animated);
  // First responder for motion, so a shake reaches the screen.
  ui::ShakeResponder::become(*this, [this] { motionEnded(); });
}

// While the pie-chart details cover the window, this and the supported orientations both hold the
// screen in portrait, so the details are not turned under the user.
bool HistoryViewController::shouldAutorotate() {
  if (modeViews_ && modeViews_->pieChartDetailsShown()) return false;
  return AbstractViewController::shouldAutorotate();
}

unsigned HistoryViewController::supportedInterfaceOrientations() {
  if (modeViews_ && modeViews_->pieChartDetailsShown()) return ui::kOrientationPortrait;
  return AbstractViewController::supportedInterfaceOrientations();
}

// The pie-chart row and the calendar are asked for their contents again in the new size. List mode
// starts no reload here.
void HistoryViewController::viewWillTransitionToSize(ui::Size size) {
  AbstractViewController::viewWillTransitionToSize(size);
  if (viewMode == HistoryViewModePieChart && tableView) tableView->reloadData();
  if (viewMode == HistoryViewModeCalendar) reloadCalendar();
}

void HistoryViewController::updateTheme() {
  AbstractViewController::updateTheme();
  if (modeViews_) modeViews_->dropPieChartCell();
  // The calendar on show is redrawn in the new theme now, not at its next reload.
  if (viewMode == HistoryViewModeCalendar) reloadCalendar();
  // The bar items are made for one theme's bar (a system item or the older themes' images), so
  // they are made again in the new one: Search and "+", or the search's Cancel.
  if (!search) {
    navigationItem().leftBarButtonItems =
        NavBarItemFactory::searchButtonWithTarget([this] { onSearch(); });
    navigationItem().rightBarButtonItems =
        NavBarItemFactory::addButtonWithTarget([this] { onAdd(); });
  } else {
    // The right side stays empty during a search, as onSearch left it.
    navigationItem().leftBarButtonItems =
        NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  }
  if (segmentedControl) {
    setupSegmentedControl();
    segmentedControl->setNeedsLayout();
  }
}

// --- Data ---

void HistoryViewController::updateData() {
  // Search results are rebuilt too: a row of a changed or deleted activity must not stay.
  if (search && searchBar && searchDateIntervalsGroupedByDay)
    searchDateIntervalsGroupedByDay = TimeLog::groupedIntervalsByDay(
        LogService::sharedInstance().logsForSearchString(searchBar->text));
  // There is no period until viewDidLoad has chosen one, and everything below depends on it.
  if (!currInterval) return;
  Ref<User> user = currentUser();
  FormatterService& formatter = FormatterService::sharedInstance();
  const Ref<DateRange>& period = currInterval->dateRange();
  const bool dayPeriod = dynamic_cast<DayInterval*>(currInterval.get()) != nullptr;
  const bool weekPeriod = dynamic_cast<WeekInterval*>(currInterval.get()) != nullptr;
  // A long period shown as a pie chart by entry needs only totals, so a year opens without reading
  // its intervals. Day and week are excluded because the calendar needs their days, and the
  // by-type view because it groups intervals. The two flags start equal but end separately:
  // intervalsPending_ when the intervals are loaded, daysPending_ when the day list is built from
  // them.
  daysPending_ = intervalsPending_ = (!user || user->historyViewType == HistoryViewTypeByEntry) &&
                                     !dayPeriod && !weekPeriod &&
                                     viewMode == HistoryViewModePieChart;
  logsStatistics = intervalsPending_ ? StatisticsService::logTotalsForDateRange(period)
                                     : StatisticsService::logStatisticsForDateRange(period);
  // Set on the statistics just fetched, before a chart or row reads them; onShowUnloggedTime
  // changes the same two values later without a new fetch.
  logsStatistics->setShowOther(user && user->showUntrackedTime);
  logsStatistics->setOtherGuid(LogCategory::unloggedCategory()->guid);
  const Date from = period->fromDate().value_or(Date());

  // Puts all intervals of the period under its first day, newest first, without grouping them by
  // day. The day's total is the logged duration of the statistics. No intervals gives an empty
  // list rather than a day without rows, so the empty row can appear.
  auto oneDay = [&]() {
    auto day = std::make_shared<Day2Logs>();
    day->day = DateExtension::dayComponent(from);
    day->intervals = logsStatistics->timeIntervals;
    std::stable_sort(day->intervals.begin(), day->intervals.end(), sortNewestFirst);
    day->trackedTime = formatter.formatDuration(int64_t(logsStatistics->loggedDuration));
    return day->intervals.empty() ? DayList{} : DayList{day};
  };
  // Groups the intervals by day and drops days that start outside the period. Unlike
  // daysWithTotals it sets no totals; its result goes to the calendar alone.
  auto daysInPeriod = [&]() {
    DayList kept;
    for (const Ref<Day2Logs>& day : TimeLog::groupedIntervalsByDay(logsStatistics->timeIntervals)) {
      const Date dayStart = DateExtension::dateFromComponents(day->day);
      if (period->containsDate(dayStart)) kept.push_back(day);
    }
    return kept;
  };

  if (!user || user->historyViewType == HistoryViewTypeByEntry) {
    if (dayPeriod) {
      dateIntervalsGroupedByDay = oneDay();
      calendarIntervalsGroupedByDay = dateIntervalsGroupedByDay;
    } else if (weekPeriod) {
      dateIntervalsGroupedByDay = daysWithTotals();
      // The list has just the days with intervals, while the calendar gets seven days, empty ones
      // included.
      calendarIntervalsGroupedByDay = sevenDayList(from, *dateIntervalsGroupedByDay);
    } else if (daysPending_) {
      // Both lists are dropped so that days of the previous period cannot be shown.
      // viewTypeChanged builds the day list when the user leaves the pie chart.
      dateIntervalsGroupedByDay.reset();
      calendarIntervalsGroupedByDay.reset();
    } else {
      dateIntervalsGroupedByDay = daysWithTotals();
      calendarIntervalsGroupedByDay.reset();
    }
    activityTypeStatistics.reset();
  } else {
    dateIntervalsGroupedByDay.reset();
    activityTypeStatistics = groupedByTypesFromIntervals(logsStatistics->timeIntervals);
    // Grouping makes new items each time, so a per-type history already open would keep the old
    // ones. It is given the new item with the same categoryGuid, or null when that type has no
    // intervals left in the period.
    if (ActivityTypeHistoryController* history = typeHistoryOnStack(navigationController())) {
      Ref<ActivityTypeToIntervals> match;
      if (history->activityTypeToIntervals) {
        for (const auto& item : *activityTypeStatistics) {
          if (item->activityType.categoryGuid ==
              history->activityTypeToIntervals->activityType.categoryGuid) {
            match = item;
            break;
          }
        }
      }
      history->activityTypeToIntervals = match;
      // Posted after the assignment, so an observer that reads the history's item finds the new
      // one.
      NotificationCenter::defaultCenter().post(kActivityTypeStatisticsChanged);
    }
    if (dayPeriod) {
      calendarIntervalsGroupedByDay = oneDay();
    } else if (weekPeriod) {
      calendarIntervalsGroupedByDay = sevenDayList(from, daysInPeriod());
    } else {
      calendarIntervalsGroupedByDay.reset();
    }
  }
  if (viewMode == HistoryViewModeCalendar) reloadCalendar();
  if (tableView) tableView->reloadData();
}

// Groups the loaded intervals by day and gives each kept day its total as text. It uses
// logsStatistics and currInterval without checking them, and pending intervals must be loaded
// first or the result lacks them.
HistoryViewController::DayList HistoryViewController::daysWithTotals() const {
  FormatterService& formatter = FormatterService::sharedInstance();
  const Ref<DateRange>& period = currInterval->dateRange();
  DayList kept;
  for (const Ref<Day2Logs>& day : TimeLog::groupedIntervalsByDay(logsStatistics->timeIntervals)) {
    const Date dayStart = DateExtension::dateFromComponents(day->day);
    DayInterval dayInterval(dayStart);
    uint64_t seconds = 0;
    // The statistics are asked for with the day's own range, not the whole period's, and the
    // returned durations add up to that day's total.
    for (const auto& node : StatisticsService::statisticsByDurationForIntervals(
             day->intervals, *dayInterval.dateRange())) {
      seconds += node->duration;
    }
    day->trackedTime = formatter.formatDuration(int64_t(seconds));
    if (period->containsDate(dayStart)) kept.push_back(day);
  }
  return kept;
}

// Returns seven entries in date order, starting at the given date. Days are matched by their date
// components and shared, not copied; the rest are filled with empty days. If only the third day
// has intervals, it stands at index 2 with six empty days around it.
HistoryViewController::DayList HistoryViewController::sevenDayList(Date from, const DayList& days) {
  DayList week;
  for (int i = 0; i < 7; ++i) {
    const DateComponents components =
        DateExtension::dayComponent(DateExtension::dateByAddingDays(from, i));
    auto found = std::find_if(days.begin(), days.end(),
                              [&](const Ref<Day2Logs>& d) { return d && d->day == components; });
    if (found != days.end()) {
      week.push_back(*found);
    } else {
      auto empty = std::make_shared<Day2Logs>();
      empty->day = components;
      week.push_back(empty);
    }
  }
  return week;
}

// Works in two passes: the first gathers the distinct activities of each type, so the second can
// set their number when it meets the type. Types keep the order in which they first appear. Two
// intervals of one activity and one of another, all of the same type, give 2 activities and 3
// intervals.
HistoryViewController::TypeList HistoryViewController::groupedByTypesFromIntervals(
    const std::vector<Ref<TimeInterval>>& intervals) {
  std::map<std::string, std::set<std::string>> activities;
  for (const auto& interval : intervals) {
    if (!interval) continue;
    auto& set = activities[interval->categoryGuid.value_or("")];
    // An interval without a logGuid still counts as an interval but adds no activity.
    if (interval->logGuid) set.insert(*interval->logGuid);
  }
  TypeList list;
  std::map<std::string, Ref<ActivityTypeToIntervals>> byType;
  for (const auto& interval : intervals) {
    if (!interval) continue;
    const std::string type = interval->categoryGuid.value_or("");
    Ref<ActivityTypeToIntervals>& item = byType[type];
    if (!item) {
      item = std::make_shared<ActivityTypeToIntervals>();
      item->activityType.categoryGuid = type;
      item->activityType.numberOfActivities = activities[type].size();
      list.push_back(item);
    }
    item->intervals.push_back(interval);
    item->activityType.numberOfIntervals += 1;
    // Whole intervals, as the rows show them, not cut to the period.
    const int64_t duration = interval->range ? interval->range->duration() : 0;
    // The sum is unsigned, so a negative duration would wrap to a huge total; zero and negative
    // ones are left out.
    if (duration > 0) item->activityType.duration += uint64_t(duration);
  }
  return list;
}

void HistoryViewController::setupCurrentInterval(int segment) {
  // A segment outside the known range changes neither the period nor the stored choice.
  if (segment < 0 || segment > IntervalTypeSegmentYear || !currInterval) return;
  const Date now = Date::now();
  const Ref<DateRange>& shown = currInterval->dateRange();
  // The ends are copied out first, because the cases below replace currInterval and with it the
  // range that shown refers to.
  const Date shownFrom = shown->fromDate().value_or(now);
  const Date shownTo = shown->toDate().value_or(now);
  Ref<User> user = currentUser();
  switch (segment) {
    case IntervalTypeSegmentToday:
      currInterval = std::make_shared<DayInterval>(now);
      prevDayInterval = now;
      break;
    case IntervalTypeSegmentDay: {
      // A period that contains the present leads to today. Otherwise, after stepping, the middle
      // of the shown period is taken: for a week of 604800 seconds that is 302399.5 seconds in,
      // just before noon on the fourth day. Without stepping it is the remembered day.
      const bool inside = shownFrom <= now && now <= shownTo;
      Date date = now;
      if (!inside) {
        date = intervalChanged ? shownFrom.dateByAddingTimeInterval(
                                     (shownTo.timeIntervalSinceDate(shownFrom) - 1) / 2)
                               : prevDayInterval;
      }
      currInterval = std::make_shared<DayInterval>(date);
      break;
    }
    case IntervalTypeSegmentWeek:
      // The week comes from the remembered day, not from the shown start. After stepping to 15 May
      // and choosing Month, Week leads to the week of the 15th, not of the 1st. Month and year use
      // the shown start.
      currInterval = std::make_shared<WeekInterval>(prevDayInterval);
      break;
    case IntervalTypeSegmentMonth:
      currInterval = std::make_shared<MonthInterval>(shownFrom);
      break;
    case IntervalTypeSegmentYear:
      currInterval = std::make_shared<YearInterval>(shownFrom);
      break;
  }
  if (user) {
    // Today and Day are both stored as a day, so the later segments are one ahead of the stored
    // types. Saving here lets viewDidLoad start with the same kind of period.
    user->historyIntervalType =
        segment <= IntervalTypeSegmentDay ? HistoryIntervalTypeDay : segment - 1;
    saveUser();
  }
}

void HistoryViewController::setupSegmentedControl() {
  if (!segmentedControl || !currInterval) return;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  ui::Rect frame = segmentedControl->frame();
  frame.size = ui::Size{199, 44};
  segmentedControl->setFrame(frame);
  // The calendar segment is offered for day and week, the periods for which updateData prepares
  // calendar days. typeid compares the exact class, so a class derived from either would get two
  // segments.
  const bool exactlyDayOrWeek =
      typeid(*currInterval) == typeid(DayInterval) || typeid(*currInterval) == typeid(WeekInterval);
  segmentedControl->setNumberOfSegments(exactlyDayOrWeek ? 3 : 2);
  auto set = [&](size_t index, const Ref<ui::Image>& normal, const Ref<ui::Image>& selected) {
    segmentedControl->setImage(normal, index, ui::ControlState::Normal);
    segmentedControl->setImage(selected, index, ui::ControlState::Selected);
  };
  set(0, theme->logsSegmControlListNormal(), theme->logsSegmControlListSelected());
  if (theme->logsSegmControlChartCenterNormal()) {
    set(1, theme->logsSegmControlChartCenterNormal(), theme->logsSegmControlChartCenterSelected());
  } else {
    set(1, theme->logsSegmControlChartNormal(), theme->logsSegmControlChartSelected());
  }
  set(2, theme->logsSegmControlCalendarNormal(), theme->logsSegmControlCalendarSelected());
  // The picture buttons say what they show.
  const char* names[] = {"List", "Pie chart", "Calendar"};
  // Bounded by the segments present as well as by the three names, so with two segments the
  // calendar's name is not used.
  for (size_t i = 0; i < segmentedControl->numberOfSegments() && i < 3; ++i)
    if (auto b = segmentedControl->buttonAtIndex(i)) b->accessibilityLabel = L(names[i]);
}

// An open per-type history needs the new data at once, even though it covers this screen.
// Otherwise a visible screen updates now and a hidden one sets needsUpdate for viewWillAppear;
// further notifications then return early.
void HistoryViewController::logsUpdated() {
  if (typeHistoryOnStack(navigationController())) {
    updateData();
  } else if (needsUpdate) {
    return;
  } else if (isVisible()) {
    updateData();
  } else {
    needsUpdate = true;
  }
}

// Passing false refreshes the list without flipping the user's display choice.
void HistoryViewController::settingsChanged() { toggleDisplayModeByShake(false); }

// In list mode a toggle switches between by entry and by type, and updateData runs in either case
// because the lists depend on that choice. In pie-chart mode a toggle flips the grouping, which
// needs a table reload but no new statistics. The calendar ignores both.
void HistoryViewController::toggleDisplayModeByShake(bool toggle) {
  if (viewMode == HistoryViewModeCalendar) return;
  Ref<User> user = currentUser();
  if (viewMode == HistoryViewModeList) {
    if (toggle && user) {
      user->historyViewType = user->historyViewType == HistoryViewTypeByEntry
                                  ? HistoryViewTypeByType
                                  : HistoryViewTypeByEntry;
      saveUser();
    }
    updateData();
  } else if (toggle && user) {
    user->pieChartShowGroups = !user->pieChartShowGroups;
    saveUser();
  }
  if (tableView) tableView->reloadData();
}

// A shake counts in list mode, and in pie-chart mode when groups are enabled, since grouping is
// what it would switch there. The user's setting then decides between switching at once, asking
// first and doing nothing.
void HistoryViewController::motionEnded() {
  if (viewMode == HistoryViewModeCalendar) return;
  Ref<User> user = currentUser();
  if (!user) return;
  if (viewMode == HistoryViewModePieChart && !user->groupsEnabled) return;
  switch (user->historyShake) {
    case HistoryShakeOn:
      toggleDisplayModeByShake(true);
      break;
    case HistoryShakeShowWarning: {
      auto alert = ui::AlertController::alertControllerWithTitle(
          L("Warning"), L("Change display mode?"), ui::AlertControllerStyle::Alert);
      alert->addAction(
          ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
      alert->addAction(ui::AlertAction::actionWithTitle(
          L("Ok"), ui::AlertActionStyle::Default,
          [this](ui::AlertAction&) { toggleDisplayModeByShake(true); }));
      presentViewController(alert, true);
      break;
    }
    default:
      break;
  }
}

// Fills the intervals into the statistics already held, so their totals stay in use. Further calls
// return at once until updateData sets the flag again. daysPending_ is left as it is, because the
// day list is not built here.
void HistoryViewController::loadPendingIntervals() {
  if (!intervalsPending_) return;
  intervalsPending_ = false;
  if (logsStatistics && currInterval)
    logsStatistics->timeIntervals =
        LogService::sharedInstance().logsForDateRange(currInterval->dateRange());
}

// Proposes a zero-length interval for a new activity, at the latest end in the period: after
// intervals ending at 10:00 and 12:30 it is 12:30 to 12:30. Intervals without an end are passed
// over. The pending intervals are loaded first, or a long period in the pie chart would look
// empty.
Ref<TimeInterval> HistoryViewController::smartTimeInterval() {
  loadPendingIntervals();
  auto interval = std::make_shared<TimeInterval>();
  std::optional<Date> latest;
  if (logsStatistics) {
    for (const auto& i : logsStatistics->timeIntervals) {
      if (i && i->range && i->range->toDate() && (!latest || *i->range->toDate() > *latest)) {
        latest = i->range->toDate();
      }
    }
  }
  if (latest) {
    interval->range = DateRange::dateRangeFrom(latest, latest);
  } else {
    // With no ended interval the first day of the period is used: the present time if that day is
    // today, otherwise the day's start. An empty month viewed on its 20th therefore proposes the
    // start of the 1st.
    const Date now = Date::now();
    const Date d = DateExtension::dayStart(startOf(*currInterval).value_or(now));
    const Date at = DateExtension::isTheSameDayWithDate(d, now) ? now : d;
    interval->range = DateRange::dateRangeFrom(at, at);
  }
  return interval;
}

// --- Actions ---

void HistoryViewController::onAdd() {
  ZLOG_DEBUG("onAdd");
  auto log = std::make_shared<TimeLog>();
  log->state = ActivityState::kStopped;
  log->plan->alertTime = 1;
  // The activity is not stored here; it goes to the editor with this one proposed interval.
  log->timeIntervals.push_back(smartTimeInterval());
  auto editor = std::make_shared<EditActivityController>();
  editor->setTimeLog(log);
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

void HistoryViewController::onSearch() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems.clear();
  navigationItem().titleView = nullptr;
  const double width = tableView ? tableView->bounds().width() : 320;
  searchBar = std::make_shared<ui::TextField>(ui::Rect(0, 0, width, 44));
  searchBar->backgroundColor = ui::Color::whiteColor();
  std::string themeName = theme->name.value_or("");
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of a non-ASCII name can be where char is signed.
  std::transform(themeName.begin(), themeName.end(), themeName.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (theme->isBlackNew() || themeName.rfind("dark", 0) == 0) {
    searchBar->backgroundColor = theme->tableBackgroundColor;
    searchBar->textColor = ui::Color::whiteColor();
  }
  searchBar->shouldReturn = [this](ui::TextField&) {
    searchBarSearchButtonClicked();
    return true;
  };
  if (tableView) tableView->tableHeaderView = searchBar;
  searchBar->becomeFirstResponder();
  // Set before the reload, which then shows no sections, since there are no results until the
  // first search is sent.
  search = true;
  if (tableView) tableView->reloadData();
}

// Runs when the return key is pressed, not at each keystroke. An empty result is still a result:
// updateData repeats the search after changes once this list exists.
void HistoryViewController::searchBarSearchButtonClicked() {
  if (!searchBar) return;
  searchDateIntervalsGroupedByDay = TimeLog::groupedIntervalsByDay(
      LogService::sharedInstance().logsForSearchString(searchBar->text));
  if (tableView) tableView->reloadData();
}

// Leaves the search and goes back to the lists of the period. The flag and the results are cleared
// together before the reload, because the table methods use the results without a check while
// search is set.
void HistoryViewController::onCancel() {
  restoreBarItems();
  if (searchBar) searchBar->resignFirstResponder();
  if (tableView) tableView->tableHeaderView = nullptr;
  searchBar.reset();
  search = false;
  searchDateIntervalsGroupedByDay.reset();
  if (tableView) tableView->reloadData();
}

void HistoryViewController::viewTypeChanged() {
  // The segment index is used directly as the mode, so the segments' order (list, pie chart,
  // calendar) has to match the mode constants.
  viewMode = int(segmentedControl->selectedSegmentIndex());
  // Builds the day list that updateData put off. The intervals are loaded before daysWithTotals
  // reads them, and daysPending_ is cleared last. If smartTimeInterval has loaded them already,
  // the first step does nothing but the days are still built.
  if (daysPending_ && viewMode != HistoryViewModePieChart) {
    loadPendingIntervals();
    if (logsStatistics && currInterval) dateIntervalsGroupedByDay = daysWithTotals();
    daysPending_ = false;
  }
  if (viewMode == HistoryViewModeCalendar) {
    UsageAnalytics::second().track("ViewCalendar");
    calendarView->hidden = false;
    reloadCalendar();
    if (tableView) tableView->hidden = true;
  } else {
    if (tableView) tableView->hidden = false;
    calendarView->hidden = true;
    if (tableView) tableView->reloadData();
  }
}

// Periods without calendar days pass an empty list, so the calendar does not keep the days of the
// period before.
void HistoryViewController::reloadCalendar() {
  if (modeViews_) {
    modeViews_->reloadCalendar(calendarIntervalsGroupedByDay.value_or(DayList{}), currInterval);
  }
}

// Moves to the previous period and remembers its start for a later Day or Week choice; if it has
// no start, the old day is kept. intervalChanged makes Day pick the middle of the shown period
// when the present lies outside it.
void HistoryViewController::onPrevInterval() {
  currInterval = currInterval->prev();
  intervalChanged = true;
  prevDayInterval = startOf(*currInterval).value_or(prevDayInterval);
  updateData();
}

void HistoryViewController::onNextInterval() {
  currInterval = currInterval->next();
  intervalChanged = true;
  prevDayInterval = startOf(*currInterval).value_or(prevDayInterval);
  updateData();
}

// Steps and then applies the selected segment again, so the view that belongs to the mode is the
// one on show.
void HistoryViewController::onPrev() {
  onPrevInterval();
  viewTypeChanged();
}

void HistoryViewController::onNext() {
  onNextInterval();
  viewTypeChanged();
}

void HistoryViewController::onDoubleTap() {
  Ref<User> user = currentUser();
  if (!user) return;
  const bool wasOn = user->calendarViewShouldScaleToFit;
  user->calendarViewShouldScaleToFit = !wasOn;
  saveUser();
  // The calendar sizes its content from the stored choice when it reloads.
  reloadCalendar();
}

// The flag changes first, because the reload asks for the row count of section 0: two rows when
// the chooser is open, one when closed.
void HistoryViewController::onShowIntervalTypes() {
  showIntervalTypes = !showIntervalTypes;
  if (tableView) tableView->reloadSections({0});
}

void HistoryViewController::onChangeIntervalType(int segment) {
  // This reads intervalChanged, so the flag is cleared after it. The segments follow next, since
  // their number depends on the new period.
  setupCurrentInterval(segment);
  setupSegmentedControl();
  intervalChanged = false;
  onShowIntervalTypes();
  // Let the chooser close before the table is rebuilt for the new period.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The delayed call holds a weak reference, so it neither keeps a closed screen alive nor reaches
  // into one that is gone.
  RunLoop::main().performAt(Date::now().dateByAddingTimeInterval(0.35), [weak] {
    if (auto self = std::dynamic_pointer_cast<HistoryViewController>(weak.lock())) {
      self->updateData();
    }
  });
}

// The choice is saved for the next updateData and also set on the statistics in hand, so the table
// can show it without reading them again.
void HistoryViewController::onShowUnloggedTime(ui::Button& button) {
  button.selected = !button.selected;
  if (Ref<User> user = currentUser()) {
    user->showUntrackedTime = button.selected;
    saveUser();
  }
  if (logsStatistics) {
    logsStatistics->setShowOther(button.selected);
    logsStatistics->setOtherGuid(LogCategory::unloggedCategory()->guid);
  }
  if (tableView) tableView->reloadData();
}

void HistoryViewController::onPieChartDetails() {
  if (modeViews_ && logsStatistics) modeViews_->showPieChartDetails(logsStatistics);
}

// Shortens the table to end above the keyboard. It starts from the calendar's frame, which keeps
// the full size, so repeated notifications do not shrink the table further.
void HistoryViewController::keyboardDidShow(double keyboardHeight) {
  if (!tableView) return;
  ui::Rect frame = calendarView->frame();
  double height = frame.height() - keyboardHeight;
  ZentrelAppDelegate* app = ZentrelAppDelegate::shared();
  const double tabbarHeight = app && app->tabBarController ? app->tabBarController->barHeight() : 0;
  // The keyboard height includes the part over the tab bar, where the table does not reach, so
  // that part is added back: 500 - 216 + 49 = 333. Without a tab bar the addition is 0.
  if (tabbarHeight < 200) height += tabbarHeight;
  frame.size.height = height;
  tableView->setFrame(frame);
}

void HistoryViewController::keyboardWillHide() {
  if (tableView) tableView->setFrame(calendarView->frame());
}

void HistoryViewController::didSelectTimeInterval(const Ref<TimeInterval>& interval) {
  openActivity(interval);
}

// Fetches the activity again by its GUID instead of relying on the row. A null interval, a missing
// GUID, an unknown activity and a deleted one all end in the same alert and refresh.
void HistoryViewController::openActivity(const Ref<TimeInterval>& interval) {
  Ref<TimeLog> log;
  if (interval && interval->logGuid)
    log = LogService::sharedInstance().logByGUID(*interval->logGuid);
  // A deleted activity is absent: opening it would let a save bring it back.
  if (log && log->deleted) log.reset();
  if (!log) {
    // A stale row (the activity went elsewhere): say so and show what is stored now.
    showAlertTitle(L("Warning"), L("Activity not found"));
    updateData();
    return;
  }
  auto editor = std::make_shared<EditActivityController>();
  editor->setTimeLog(log);
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

// The tapped interval must not be null. All edits go to a clone, so the row's own interval stays
// unchanged if the user cancels or the save fails.
void HistoryViewController::openIntervalEditor(const Ref<TimeInterval>& tapped) {
  Ref<TimeInterval> copy = tapped->clone();
  auto editor = std::make_shared<EditIntervalViewController>();
  editor->setDateRange(copy->range);
  editor->logGuid = copy->logGuid;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The block shares the clone with this call and holds the screen weakly, since the editor keeps
  // the block. The range is cloned again so the stored interval does not share an object with the
  // editor.
  editor->delegateBlock = [weak, copy](const Ref<DateRange>& range) {
    auto self = std::dynamic_pointer_cast<HistoryViewController>(weak.lock());
    if (!self) return;
    copy->range = range ? range->clone() : nullptr;
    if (Ref<User> user = self->currentUser()) copy->modifiedBy = user->userDeviceId;
    Error error;
    // Success starts a silent sync and pops back to this screen. On failure the alert appears and
    // the editor stays open, so the user can correct the range and save again.
    if (LogService::sharedInstance().saveOrUpdateInterval(copy, &error)) {
      SyncService::sharedInstance().syncSilently();
      if (self->navigationController()) {
        self->navigationController()->popToViewController(self.get(), true);
      }
      if (self->tableView) self->tableView->reloadData();
    } else {
      showAlertView(error);
    }
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

// The user's device id is set before the call, so the removal is passed on with it. A failure is
// shown in an alert; the lists are not changed here.
void HistoryViewController::removeInterval(const Ref<TimeInterval>& interval) {
  if (!interval) return;
  if (Ref<User> user = currentUser()) interval->modifiedBy = user->userDeviceId;
  Error error;
  if (!LogService::sharedInstance().removeInterval(interval, &error)) showAlertView(error);
}

// --- Table ---

bool HistoryViewController::contentIsEmpty() const {
  // The pie chart decides by the logged duration instead, in its own branches of the table
  // methods.
  if (viewMode == HistoryViewModePieChart) return false;
  if (isListByType()) return activityTypeStatistics->empty();
  return !hasDays();
}

// Outside a search, section 0 is the period row and day n of the list is section n + 1, so three
// days give four sections. The pie chart, the by-type list and the empty row each take one section
// after the period row, hence 2. A search has no period row, and no sections before its first
// results.
int HistoryViewController::numberOfSectionsInTableView(ui::TableView&) {
  if (search) {
    return searchDateIntervalsGroupedByDay ? int(searchDateIntervalsGroupedByDay->size()) : 0;
  }
  UsageAnalytics::second().track(viewMode == HistoryViewModeList ? "ViewHistory" : "ViewPieChart");
  if (viewMode != HistoryViewModePieChart && !isListByType() && hasDays()) {
    return 1 + int(dateIntervalsGroupedByDay->size());
  }
  return 2;
}

int HistoryViewController::numberOfRowsInSection(ui::TableView&, int section) {
  // The results are used without a check, which holds because numberOfSectionsInTableView gives 0
  // sections while there are none.
  if (search) return int((*searchDateIntervalsGroupedByDay)[size_t(section)]->intervals.size());
  if (section == 0) return showIntervalTypes ? 2 : 1;
  if (viewMode == HistoryViewModePieChart) return 1;
  // An empty list still has one row, which holds the empty-list cell.
  if (isListByType())
    return activityTypeStatistics->empty() ? 1 : int(activityTypeStatistics->size());
  if (!hasDays()) return 1;
  return int((*dateIntervalsGroupedByDay)[size_t(section - 1)]->intervals.size());
}

Ref<ui::TableViewCell> HistoryViewController::emptyCell() const {
  return EmptyDataSetCell::emptyDataCellWithTitle(
      HistoryText::upperCased(L("Nothing tracked for selected period")),
      L("Change period, touch «+» to start/resume an activity or touch Activities icon to select a "
        "new activity"));
}

Ref<ui::TableViewCell> HistoryViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  auto intervalCell = [&](const Day2Logs& day) -> Ref<ui::TableViewCell> {
    auto cell = std::make_shared<LogViewCell>(themedIdentifierForIdentifier("CellId", table, path));
    cell->delegate = this;
    if (cell->categoryImageBkgnd) {
      cell->categoryImageBkgnd->image =
          theme->imageBtnLogForPosition(AbstractGroupedCell::positionForTableView(table, path));
    }
    cell->setupWithTimeInterval(day.intervals[size_t(path.row)], day.day);
    cell->prepareForTableView(table, path);
    return cell;
  };

  // Search comes first because its sections are the result days themselves, without the offset of
  // one that the period row causes below.
  if (search) return intervalCell(*(*searchDateIntervalsGroupedByDay)[size_t(path.section)]);
  if (path.section == 0) {
    if (path.row == 0) {
      auto cell = std::make_shared<SelectIntervalViewCell>(
          themedIdentifierForIdentifier("SelectIntervalCellId"));
      cell->btnPrev->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onPrevInterval(); });
      cell->btnNext->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onNextInterval(); });
      cell->changeIntervalTypeButton->addTarget(ui::kTouchUpInside,
                                                [this](ui::Control&) { onShowIntervalTypes(); });
      if (showIntervalTypes)
        cell->arrowImage->image = theme->logsIntervalSelectCellShuffleArrowUp();
      // The statistics are read again a moment after another period is chosen; until then they
      // are the old period's, and a total or share of them against the new period is wrong.
      const bool current =
          logsStatistics && logsStatistics->dateRange && currInterval &&
          currInterval->dateRange() &&
          logsStatistics->dateRange->fromDateSeconds() ==
              currInterval->dateRange()->fromDateSeconds() &&
          logsStatistics->dateRange->toDateSeconds() == currInterval->dateRange()->toDateSeconds();
      cell->setupWithInterval(currInterval, current ? logsStatistics->loggedDuration : 0);
      cell->prepareForTableView(table, path);
      if (cell->separatorView()) cell->separatorView()->hidden = true;
      return cell;
    }
    auto cell = std::make_shared<SelectIntervalTypeViewCell>(
        themedIdentifierForIdentifier("SelectIntervalTypeCellId", table, path));
    cell->intervalTypesControl->addTarget(ui::kValueChanged, [this](ui::Control& control) {
      onChangeIntervalType(static_cast<ui::SegmentedControl&>(control).selectedSegmentIndex);
    });
    cell->setupWithInterval(currInterval);
    cell->prepareForTableView(table, path);
    if (cell->separatorView()) cell->separatorView()->hidden = true;
    return cell;
  }
  if (viewMode == HistoryViewModePieChart) {
    Ref<ui::TableViewCell> chart;
    // With no logged time the chart is not asked for, and a null chart also falls back to the
    // empty-list row.
    if (modeViews_ && logsStatistics && logsStatistics->loggedDuration > 0) {
      chart = modeViews_->pieChartCell(logsStatistics);
    }
    return chart ? chart : emptyCell();
  }
  if (contentIsEmpty()) return emptyCell();
  if (isListByType()) {
    auto cell = std::make_shared<GroupedLogsViewCell>(
        themedIdentifierForIdentifier("GroupedCellId", table, path));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setupWithCategoryStatistics((*activityTypeStatistics)[size_t(path.row)]->activityType);
    cell->prepareForTableView(table, path);
    return cell;
  }
  return intervalCell(*(*dateIntervalsGroupedByDay)[size_t(path.section - 1)]);
}

// The branches stand in the same order as in cellForRowAtIndexPath. A new kind of row has to be
// added to both, or it gets the height of another kind.
double HistoryViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  const bool phone = isPhone();
  if (search) return phone ? 50 : 67;
  if (path.section == 0) return phone ? 40 : 60;
  if (viewMode == HistoryViewModePieChart) {
    if (modeViews_ && logsStatistics && logsStatistics->loggedDuration > 0) {
      return modeViews_->pieChartHeight(logsStatistics);
    }
    // A cell is built just to read its height, which depends on its texts. The cast relies on
    // emptyCell returning an EmptyDataSetCell, so emptyCell must not be changed to return another
    // kind.
    return static_cast<EmptyDataSetCell&>(*emptyCell()).height;
  }
  if (contentIsEmpty()) return static_cast<EmptyDataSetCell&>(*emptyCell()).height;
  if (isListByType()) return phone ? 44 : 67;
  return phone ? 50 : 67;
}

double HistoryViewController::heightForFooterInSection(ui::TableView& table, int section) {
  const double base = AbstractViewController::heightForFooterInSection(table, section);
  // The pie chart's legend hangs 10 points under its row; the list's content reaches past it,
  // so a long legend scrolls into sight above the tab bar.
  if (!search && section == 1 && viewMode == HistoryViewModePieChart && modeViews_ &&
      logsStatistics && logsStatistics->loggedDuration > 0) {
    // A legend of 60 points adds 70 to the base footer.
    return base + 10 + modeViews_->pieChartLegendHeight(logsStatistics);
  }
  return base;
}

double HistoryViewController::heightForHeaderInSection(ui::TableView& table, int section) {
  const bool phone = isPhone();
  if (search) return 30;
  if (section == 0) return AbstractViewController::heightForHeaderInSection(table, section);
  // A chart sits close under the period row, while the empty-list row gets a wide gap on the
  // phone.
  if (viewMode == HistoryViewModePieChart) {
    const bool data = logsStatistics && logsStatistics->loggedDuration > 0;
    if (data) return phone ? 10 : 30;
    return phone ? 100 : 30;
  }
  if (contentIsEmpty()) return phone ? 100 : 30;
  return 30;
}

// Builds the strip above a day's rows, with the day's name and, for the history list, its total.
// The height is asked from heightForHeaderInSection, so the labels fit the space the table
// reserves.
Ref<ui::View> HistoryViewController::dayHeader(ui::TableView& table, int section,
                                               const Day2Logs& day, bool withTrackedTime) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool flat = theme->ios7StyleTheme;
  const double h = heightForHeaderInSection(table, section);
  const double width = search ? table.bounds().width() : 320;
  Ref<ui::View> header = UIViewResizable::headerViewWithFrame(ui::Rect(0, 0, width, h));
  // In the older themes the label takes the lower four fifths: a header of 30 gives a label of 24
  // that starts at 6. The flat theme uses the full height.
  const double labelHeight = flat ? h : std::round(h * 0.8);
  auto label = headerLabelWithFrame(ui::Rect(flat ? 20 : 10, h - labelHeight, 300, labelHeight));
  const ui::Color color = theme->logsCellDayHeaderColor.value_or(ui::Color::blackColor());
  const double size = isPhone() ? 14 : 16;
  label->textColor = color;
  if (flat) {
    label->font = ui::Font::systemFontOfSize(size);
  } else {
    label->font = ui::Font::boldSystemFontOfSize(size);
    label->shadowOffset = ui::Size{0, 1};
    label->shadowColor = theme->logsCellDayHeaderShadowColor;
  }
  label->backgroundColor = ui::Color::clearColor();
  label->text = HistoryText::capitalized(UserService::sharedInstance().formattedDay(day.day));
  header->addSubview(label);
  if (withTrackedTime) {
    // Ends at 300 in a header made 320 wide, so 20 points remain on the right, and the flexible
    // margin set below keeps them when the header widens.
    auto tracked = std::make_shared<ui::Label>(ui::Rect(250, label->frame().y(), 50, labelHeight));
    tracked->font = ui::Font::systemFontOfSize(size - 1);
    tracked->textColor = color;
    tracked->textAlignment = ui::TextAlignment::Right;
    tracked->backgroundColor = label->backgroundColor;
    tracked->text = day.trackedTime.value_or("");
    // The day's total keeps its distance from the right edge, over the rows' durations.
    tracked->autoresizingMask = kAutoresizingFlexibleLeftMargin;
    header->addSubview(tracked);
  }
  if (flat) {
    const ui::Color background = table.backgroundColor.value_or(ui::Color::whiteColor());
    header->backgroundColor = withTrackedTime && theme->isBlackNew()
                                  ? colorWithRGB(0x222222)
                                  : background.colorWithAlphaComponent(0.7);
  } else {
    header->backgroundColor = ui::Color::clearColor();
  }
  return header;
}

Ref<ui::View> HistoryViewController::viewForHeaderInSection(ui::TableView& table, int section) {
  if (search) {
    return dayHeader(table, section, *(*searchDateIntervalsGroupedByDay)[size_t(section)], false);
  }
  if (section == 0) return std::make_shared<ui::View>();
  if (viewMode != HistoryViewModePieChart && !isListByType() && hasDays()) {
    return dayHeader(table, section, *(*dateIntervalsGroupedByDay)[size_t(section - 1)], true);
  }
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // These sections have no day to name, so the label stays without text and serves as a gap.
  auto label = headerLabelWithFrame(viewMode == HistoryViewModePieChart ? ui::Rect(0, 0, 320, 5)
                                                                        : ui::Rect());
  label->backgroundColor = ui::Color::clearColor();
  if (viewMode != HistoryViewModePieChart && !isListByType() && theme->ios7StyleTheme) {
    label->backgroundColor =
        table.backgroundColor.value_or(ui::Color::whiteColor()).colorWithAlphaComponent(0.7);
  }
  return label;
}

void HistoryViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  ZLOG_DEBUG("Select row");
  if (search) {
    // A search result opens its activity whatever tap style the user has chosen.
    openActivity(
        (*searchDateIntervalsGroupedByDay)[size_t(path.section)]->intervals[size_t(path.row)]);
    return;
  }
  if (path.section == 0) {
    // A tap on the chooser row closes it. Row 0 has its own buttons, so a tap elsewhere on it does
    // nothing.
    if (path.row == 1) onShowIntervalTypes();
    return;
  }
  if (viewMode == HistoryViewModePieChart || contentIsEmpty()) return;
  if (isListByType()) {
    auto history = std::make_shared<ActivityTypeHistoryController>();
    // The history shares this item; after the next grouping updateData hands it a new one.
    history->activityTypeToIntervals = (*activityTypeStatistics)[size_t(path.row)];
    if (navigationController()) navigationController()->pushViewController(history, true);
    return;
  }
  Ref<TimeInterval> tapped =
      (*dateIntervalsGroupedByDay)[size_t(path.section - 1)]->intervals[size_t(path.row)];
  Ref<User> user = currentUser();
  // The simple style, or no user, opens the whole activity; another style edits just the tapped
  // interval.
  if (!user || user->cellTapStyle == CellTapStyleSimple) {
    openActivity(tapped->clone());
  } else {
    openIntervalEditor(tapped);
  }
}

// Derived from the editing style, so the two answers cannot disagree.
bool HistoryViewController::canEditRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  return editingStyleForRowAtIndexPath(table, path) == ui::TableViewCellEditingStyle::Delete;
}

ui::TableViewCellEditingStyle HistoryViewController::editingStyleForRowAtIndexPath(
    ui::TableView&, ui::IndexPath path) {
  // Only interval rows of the by-entry list can be deleted. The period row, search results, type
  // rows and the empty-list row are excluded, because none of them has a matching entry in
  // dateIntervalsGroupedByDay.
  if (!search && path.section > 0 && viewMode == HistoryViewModeList && !isListByType() &&
      hasDays()) {
    return ui::TableViewCellEditingStyle::Delete;
  }
  return ui::TableViewCellEditingStyle::None;
}

void HistoryViewController::commitEditingStyle(ui::TableView& table,
                                               ui::TableViewCellEditingStyle style,
                                               ui::IndexPath path) {
  // The style is checked again before the day list is used, since the list may have been dropped
  // or the mode changed after the row was offered for deletion.
  if (style != ui::TableViewCellEditingStyle::Delete ||
      editingStyleForRowAtIndexPath(table, path) != ui::TableViewCellEditingStyle::Delete) {
    return;
  }
  // The interval itself is held for the confirmation, not its index path: an update while the
  // prompt is open can rebuild the list, and the same path could then mean another interval.
  Ref<TimeInterval> interval =
      (*dateIntervalsGroupedByDay)[size_t(path.section - 1)]->intervals[size_t(path.row)];
  IntervalRemovalPrompt::confirm(*this, currentUser(),
                                 [this, interval] { removeInterval(interval); });
}
