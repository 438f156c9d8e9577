/*
 * Collects the parameters of a report and starts its computation. viewDidLoad() builds the labels,
 * the type rule and the date range that the rows read. Rows 0, 1, 2 and 4 push an editor whose
 * callback stores the choice and refreshes the table, while row 3 changes its setting through a
 * switch in place. createReport() takes a snapshot of all these values, runs the query on a global
 * queue and returns to the main queue to push the report screen.
 */
#include "statistics/SelectReportDataViewController.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/User.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/CommentController.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/UI/Logs/EditIntervalViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "statistics/ReportViewController.h"
#include "statistics/TextPattern.h"
#include "types/CategoriesRuleViewController.h"

void SelectReportDataViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Reports"));
  // A label's position is the number stored in the user's reportInterval: chooseRangeType() saves
  // the picked index, and row 0 looks the label up by it. The order therefore has to agree with
  // the ReportInterval constants, and changing it would relabel choices already saved.
  dateRangeLabels = {L("Manual"),        L("Last 7 days"),   L("Last 30 days"),
                     L("Current week"),  L("Current month"), L("Previous week"),
                     L("Previous month")};
  Ref<User> user = currentUser();
  categoryRule = std::make_shared<CategoryRule>();
  // A missing list and an empty one both mean every type, so the rule is restricted to a list only
  // when at least one type was saved.
  if (user->reportTypes && !user->reportTypes->empty()) {
    categoryRule->ruleType = CategoryRuleTypeFromList;
    categoryRule->ruleTypeCategories = *user->reportTypes;
  } else {
    categoryRule->ruleType = CategoryRuleTypeAll;
  }
  setupDateRange();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("More"), [this] { onCancel(); });
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
}

// Works from the saved setting, so a caller that changes the range type must save the user first,
// as chooseRangeType() does. Any manually picked dates are replaced.
void SelectReportDataViewController::setupDateRange() {
  const Date now = Clock::now();
  // Whole calendar days back, so a change of daylight-saving time does not move the first day.
  auto lastDays = [now](int days) {
    return DateRange::dateRangeFrom(
        DateExtension::dayStart(DateExtension::dateByAddingDays(now, -days)),
        DateExtension::dayFinish(now));
  };
  // Builds a separate range from the period's two dates instead of sharing the period's own
  // object, because chooseDateRange() later edits reportDateRange in place.
  auto periodRange = [](const Ref<Interval>& period) {
    const Ref<DateRange>& r = period->dateRange();
    return DateRange::dateRangeFrom(r->fromDate(), r->toDate());
  };
  switch (currentUser()->reportInterval) {
    case ReportIntervalLast7Days:
      reportDateRange = lastDays(7);
      break;
    case ReportIntervalCurrentWeek:
      reportDateRange = periodRange(std::make_shared<WeekInterval>());
      break;
    case ReportIntervalCurrentMonth:
      reportDateRange = periodRange(std::make_shared<MonthInterval>());
      break;
    case ReportIntervalPreviousWeek:
      reportDateRange = periodRange(WeekInterval().prev());
      break;
    case ReportIntervalPreviousMonth:
      reportDateRange = periodRange(MonthInterval().prev());
      break;
    default:  // Last 30 days, Manual and anything unknown
      // Manually picked dates are not saved, so a screen reopened with the Manual setting starts
      // from this range until dates are picked again.
      reportDateRange = lastDays(30);
      break;
  }
}

// Called from the switch in row 3. No row is reloaded, since the switch already shows its new
// state.
void SelectReportDataViewController::onShowOtherTime(bool on) {
  Ref<User> user = currentUser();
  user->showOtherStatistics = on;
  UserService::sharedInstance().updateUser(user);
}

void SelectReportDataViewController::onComment() {
  auto editor = std::make_shared<CommentController>();
  editor->hidesBottomBarWhenPushed = true;
  editor->text = comment.value_or("");
  // Row 4 of section 0 is the comment row, and its position is fixed here as well as in
  // cellForRowAtIndexPath(). Saving an empty text leaves the comment holding an empty string, not
  // none.
  editor->editCommentHandler = [this](const std::string& text) {
    comment = text;
    tableView->reloadRowsAtIndexPaths({{0, 4}});
    if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
  };
  push(editor);
}

void SelectReportDataViewController::push(const Ref<ui::ViewController>& screen) {
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(screen, true);
}

Ref<ui::TableViewCell> SelectReportDataViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             ui::IndexPath path) {
  if (path.section == 1) {
    auto cell = std::make_shared<ActionViewCell>();
    cell->setTitle(L("Create report"));
    cell->setActionType(ActionViewCell::kActionTypeAction);
    return cell;
  }
  // The switch row needs another cell class, so it returns before the shared code below. That is
  // why the default case of the later switch stands for row 4 alone.
  if (path.row == 3) {
    auto cell = std::make_shared<SwitchViewCell>();
    cell->titleLabel->text = L("Show 'Other' time");
    cell->switchControl->setOn(currentUser()->showOtherStatistics);
    cell->switchControl->addTarget(ui::kValueChanged, [this](ui::Control& sender) {
      onShowOtherTime(static_cast<ui::Switch&>(sender).isOn());
    });
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<DefaultViewCell>();
  // The comment runs from after its title to the row's end, so a long filter shows as much of
  // itself as the row's width allows, at any width.
  if (path.row == 4) cell->detailMaxWidth = std::numeric_limits<double>::infinity();
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  const FormatterService& formatter = FormatterService::sharedInstance();
  switch (path.row) {
    case 0: {
      cell->titleLabel->text = L("Range type");
      const int interval = currentUser()->reportInterval;
      // A stored number outside the seven labels, such as 7 or -1, gives an empty text instead of
      // reading past the list; setupDateRange() treats such a number as the last 30 days.
      cell->detailLabel->text =
          interval >= 0 && interval < int(dateRangeLabels.size()) ? dateRangeLabels[size_t(interval)]
                                                                  : "";
      cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
      break;
    }
    case 1:
      cell->titleLabel->text = L("Date range");
      // Both ends are dereferenced, so the range must have a start and an end whenever the table
      // is drawn. chooseDateRange() keeps to this by ignoring a choice that lacks either date.
      cell->detailLabel->text =
          fillPattern("%@ - %@", {formatter.formatDate(*reportDateRange->fromDate()),
                                  formatter.formatDate(*reportDateRange->toDate())});
      cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
      break;
    case 2:
      cell->titleLabel->text = L("Activity types");
      cell->detailLabel->text = categoryRule->title();
      cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
      break;
    default: {
      cell->titleLabel->text = L("Comment");
      cell->detailLabel->text = comment.value_or("");
      cell->detailLabel->adjustsFontSizeToFitWidth = true;
      // The factor is relative to the font's own size, so the text shrinks to 10 points at the
      // smallest: for a 16-point font it is 10 / 16 = 0.625.
      cell->detailLabel->minimumScaleFactor = 10.0 / cell->detailLabel->font.pointSize();
      break;
    }
  }
  cell->prepareForTableView(table, path);
  return cell;
}

double SelectReportDataViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (!isPad()) return 44;
  return path.section == 0 ? 60 : 54;
}

void SelectReportDataViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 1) {
    createReport();
    return;
  }
  switch (path.row) {
    case 0:
      chooseRangeType();
      break;
    case 1:
      chooseDateRange();
      break;
    case 2:
      chooseTypes();
      break;
    case 3:
      // The value changes only through the switch itself; a tap elsewhere on the row just clears
      // the highlight.
      deselectTableViewCell();
      break;
    default:
      onComment();
      break;
  }
}

void SelectReportDataViewController::chooseRangeType() {
  const int current = currentUser()->reportInterval;
  auto list = std::make_shared<SelectValueViewController>();
  list->setTitle(L("Range type"));
  list->values = dateRangeLabels;
  list->selectedIndex = current;
  // Picking the type already in force changes nothing, so manually chosen dates survive a visit to
  // this list. Any other pick is saved first, because setupDateRange() reads the setting back; the
  // full reload then refreshes both the type and the date rows.
  list->handlerBlock = [this, current](int index) {
    if (index == current) return;
    Ref<User> user = currentUser();
    user->reportInterval = index;
    UserService::sharedInstance().updateUser(user);
    setupDateRange();
    tableView->reloadData();
  };
  push(list);
}

void SelectReportDataViewController::chooseDateRange() {
  auto picker = std::make_shared<EditIntervalViewController>();
  picker->setTitle(L("Select range"));
  picker->setDateRange(reportDateRange);
  picker->selectDates = true;
  // setupDateRange() is deliberately not called after the switch to Manual: it would replace the
  // picked dates with the last 30 days.
  picker->delegateBlock = [this](const Ref<DateRange>& chosen) {
    Ref<User> user = currentUser();
    user->reportInterval = ReportIntervalManual;
    UserService::sharedInstance().updateUser(user);
    if (chosen && chosen->fromDate() && chosen->toDate()) {
      // The picked times are widened to whole days: 3 May 14:00 to 5 May 09:00 becomes the start
      // of 3 May to the end of 5 May.
      reportDateRange->setFromDate(DateExtension::dayStart(*chosen->fromDate()));
      reportDateRange->setToDate(DateExtension::dayFinish(*chosen->toDate()));
    }
    if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
    tableView->reloadData();
  };
  push(picker);
}

void SelectReportDataViewController::chooseTypes() {
  auto picker = std::make_shared<CategoriesRuleViewController>();
  picker->categoryRule = categoryRule;
  // A null rule leaves the current choice alone. Only the list of types is saved, not the rule's
  // kind, and viewDidLoad() derives the kind again from whether that list is empty.
  picker->updateHandler = [this](const Ref<CategoryRule>& rule) {
    if (!rule) return;
    categoryRule = rule;
    Ref<User> user = currentUser();
    user->reportTypes = rule->ruleTypeCategories;
    UserService::sharedInstance().updateUser(user);
    tableView->reloadRowsAtIndexPaths({{0, 2}});
  };
  push(picker);
}

void SelectReportDataViewController::createReport() {
  ui::ProgressOverlay::showWithStatus(L("Creating report..."));
  // Everything the query needs is taken here, on the main thread, so nothing the screen does
  // later can change it underneath the background work.
  const Ref<DateRange> range = reportDateRange->clone();
  const std::vector<Ref<LogCategory>> categories = categoryRule->categories();
  // A stored choice none of whose types is known any more covers nothing (an empty choice is
  // "every type", but this one was not empty).
  const bool nothingChosen = categoryRule->ruleType != CategoryRuleTypeAll &&
                             !categoryRule->ruleTypeCategories.empty() && categories.empty();
  const std::optional<std::string> filter = comment;
  const bool showOther = currentUser()->showOtherStatistics;
  // The background work must not keep the screen alive, so it carries a weak reference and locks
  // it only on the main queue, where the screen is used.
  std::weak_ptr<ui::ViewController> weak = self();
  DispatchQueue::global().async([weak, range, categories, nothingChosen, filter, showOther] {
    UsageAnalytics::second().track("GenerateReport");
    Ref<LogsStatistics> statistics =
        nothingChosen ? StatisticsService::emptyStatisticsForDateRange(range)
                      : StatisticsService::logStatisticsForDateRange(range, categories, filter);
    // Set before the result is handed over, because the report screen reads the durations as soon
    // as it receives the statistics.
    statistics->setShowOther(showOther);
    statistics->setOtherGuid(std::string(LogCategory::kOtherGuid));
    DispatchQueue::main().async([weak, statistics] {
      // The overlay goes away before the check on the screen, so it does not stay up when the user
      // has left while the report was being computed.
      ui::ProgressOverlay::dismiss();
      auto screen = std::dynamic_pointer_cast<SelectReportDataViewController>(weak.lock());
      if (!screen) return;
      auto report = std::make_shared<ReportViewController>();
      // The statistics are given before the push, so the rows and the total are ready when the
      // table first asks for them.
      report->setStatistics(statistics);
      screen->push(report);
    });
  });
}
