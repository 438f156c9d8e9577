/*
 * Shows the intervals in day2logs, a grouping derived from activityTypeToIntervals and rebuilt by
 * regroup whenever logsUpdated runs. Section 0 is the summary row, so section n maps to day n - 1
 * in every table method that reads a day. Taps lead either to the activity's editor or to an
 * interval editor whose result is stored first and only then written to the shared interval.
 * Deletion goes through a prompt to LogService.
 */
#include "Classes/UI/Logs/ActivityTypeHistoryController.h"

#include <cmath>

#include "Classes/Model/TimeLog.h"
#include "Classes/Model/User.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIViewResizable.h"
#include "Classes/UI/Logs/EditActivityController.h"
#include "Classes/UI/Logs/EditIntervalViewController.h"
#include "Classes/UI/Logs/GroupedLogsViewCell.h"
#include "Classes/UI/Logs/HistoryText.h"
#include "Classes/UI/Logs/LogViewCell.h"
#include "Classes/UI/Logs/IntervalRemovalPrompt.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {

bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

}  // namespace

void ActivityTypeHistoryController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  // Grouping comes before the table can ask for sections, as the row counts are read straight from
  // day2logs.
  regroup();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonWithTitle(L("Back"), [this] { onCancel(); });
  NotificationCenter::defaultCenter().addObserver("activityTypeStatisticsChanged",
                                                  static_cast<AbstractViewController*>(this),
                                                  [this](const Notification&) { logsUpdated(); });
}

// A missing item yields an empty list, which leaves the table with just its summary section.
void ActivityTypeHistoryController::regroup() {
  day2logs = activityTypeToIntervals
                 ? TimeLog::groupedIntervalsByDay(activityTypeToIntervals->intervals)
                 : std::vector<Ref<Day2Logs>>{};
}

void ActivityTypeHistoryController::logsUpdated() {
  if (activityTypeToIntervals) {
    // The grouping must be rebuilt before the reload, because the table methods index into
    // day2logs without checking bounds.
    regroup();
    if (tableView) tableView->reloadData();
  } else if (navigationController()) {
    navigationController()->popToRootViewControllerAnimated(true);
  }
}

int ActivityTypeHistoryController::numberOfSectionsInTableView(ui::TableView&) {
  // Three days give four sections: the summary and one for each day.
  return 1 + int(day2logs.size());
}

int ActivityTypeHistoryController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return 1;
  return int(day2logs[size_t(section - 1)]->intervals.size());
}

Ref<ui::TableViewCell> ActivityTypeHistoryController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            ui::IndexPath path) {
  if (path.section == 0) {
    auto cell = std::make_shared<GroupedLogsViewCell>();
    if (activityTypeToIntervals)
      cell->setupWithCategoryStatistics(activityTypeToIntervals->activityType);
    cell->prepareForTableView(table, path);
    return cell;
  }
  // The row's place within its section picks both the identifier and the background image, so that
  // the first, last and lone rows can have their own look.
  const CellPosition position = AbstractGroupedCell::positionForTableView(table, path);
  const char* base = position == CellPositionSingle   ? "CellIdSingle"
                     : position == CellPositionTop    ? "CellIdTop"
                     : position == CellPositionBottom ? "CellIdBottom"
                                                      : "CellIdMiddle;";
  auto cell = std::make_shared<LogViewCell>(themedIdentifierForIdentifier(base, table, path));
  cell->delegate = this;
  cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  // The background view is optional, and a cell without one is left as it is.
  if (cell->categoryImageBkgnd) {
    cell->categoryImageBkgnd->image =
        ApplicationTheme::currentTheme()->imageBtnLogForPosition(position);
  }
  const Day2Logs& day = *day2logs[size_t(path.section - 1)];
  // The day is passed along with the interval so that the cell knows which day's group it is shown
  // in.
  cell->setupWithTimeInterval(day.intervals[size_t(path.row)], day.day);
  cell->prepareForTableView(table, path);
  return cell;
}

double ActivityTypeHistoryController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (!phone()) return 67;
  return path.section == 0 ? 40 : 50;
}

double ActivityTypeHistoryController::heightForHeaderInSection(ui::TableView&, int section) {
  if (section == 0) return phone() ? 0 : 30;
  return 30;
}

Ref<ui::View> ActivityTypeHistoryController::viewForHeaderInSection(ui::TableView& table,
                                                                    int section) {
  if (section == 0) return std::make_shared<ui::View>();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // The height comes from the same method the table asks, so the view and the space reserved for
  // it agree.
  const double h = heightForHeaderInSection(table, section);
  // The label takes the lower four fifths of the header: a height of 30 gives a label 24 high
  // starting at y 6, flush with the bottom edge.
  const double c = std::round(h * 0.8);
  Ref<ui::View> header = UIViewResizable::headerViewWithFrame(ui::Rect(0, 0, 320, h));
  auto label = headerLabelWithFrame(ui::Rect(20, h - c, 300, c));
  label->text = HistoryText::capitalized(
      UserService::sharedInstance().formattedDay(day2logs[size_t(section - 1)]->day));
  label->textColor = theme->logsCellDayHeaderColor.value_or(ui::Color::blackColor());
  label->font = ui::Font::systemFontOfSize(phone() ? 14 : 16);
  label->backgroundColor = ui::Color::clearColor();
  header->addSubview(label);
  // This replaces the background that headerViewWithFrame chose from its own theme source.
  header->backgroundColor =
      theme->ios7StyleTheme
          ? table.backgroundColor.value_or(ui::Color::whiteColor()).colorWithAlphaComponent(0.7)
          : ui::Color::clearColor();
  return header;
}

// Looks the activity up by identifier at the time of the tap. An interval without an identifier
// and an activity that no longer exists end the same way: an alert, a table reload and no editor.
void ActivityTypeHistoryController::openActivity(const Ref<TimeInterval>& interval) {
  Ref<TimeLog> log;
  if (interval && interval->logGuid)
    log = LogService::sharedInstance().logByGUID(*interval->logGuid);
  if (!log) {
    showAlertTitle(L("Warning"), L("Activity not found"));
    if (tableView) tableView->reloadData();
    return;
  }
  auto editor = std::make_shared<EditActivityController>();
  editor->setTimeLog(log);
  editor->hidesBottomBarWhenPushed = true;
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

void ActivityTypeHistoryController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 0) return;
  Ref<TimeInterval> tapped = day2logs[size_t(path.section - 1)]->intervals[size_t(path.row)];
  Ref<User> user = currentUser();
  // With no current user there is no tap style to read, so the simple behaviour applies.
  if (!user || user->cellTapStyle == CellTapStyleSimple) {
    openActivity(tapped);
    return;
  }
  auto editor = std::make_shared<EditIntervalViewController>();
  editor->setDateRange(tapped->range);
  editor->logGuid = tapped->logGuid;
  // The block outlives this call inside the editor, so it holds the screen weakly. If the screen
  // is gone when the editor reports back, nothing is saved.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  editor->delegateBlock = [weak, tapped](const Ref<DateRange>& range) {
    auto self = std::dynamic_pointer_cast<ActivityTypeHistoryController>(weak.lock());
    if (!self) return;
    // The listed interval is shared with the history screen: change it only once the edit has
    // been stored.
    Ref<TimeInterval> edited = tapped->clone();
    edited->comment = tapped->comment;
    // The range is cloned so that the stored interval doesn't share a range object with the
    // editor.
    edited->range = range ? range->clone() : nullptr;
    Error error;
    // On failure the tapped interval still has its old range and the editor stays open, so the
    // user can try again.
    if (!LogService::sharedInstance().saveOrUpdateInterval(edited, &error)) {
      showAlertView(error);
      return;
    }
    // From here the edit is stored, so the shared interval may take the new range; sync starts
    // after the save for the same reason.
    tapped->range = edited->range;
    SyncService::sharedInstance().syncSilently();
    if (self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
    if (self->tableView) self->tableView->reloadData();
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

void ActivityTypeHistoryController::didSelectTimeInterval(const Ref<TimeInterval>& interval) {
  openActivity(interval);
}

// Agrees with editingStyleForRowAtIndexPath and with the guard in commitEditingStyle: the summary
// row has no interval behind it, and index section - 1 would be invalid there.
bool ActivityTypeHistoryController::canEditRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  return path.section > 0;
}

ui::TableViewCellEditingStyle ActivityTypeHistoryController::editingStyleForRowAtIndexPath(
    ui::TableView&, ui::IndexPath path) {
  return path.section > 0 ? ui::TableViewCellEditingStyle::Delete
                          : ui::TableViewCellEditingStyle::None;
}

void ActivityTypeHistoryController::commitEditingStyle(ui::TableView&,
                                                       ui::TableViewCellEditingStyle style,
                                                       ui::IndexPath path) {
  if (style != ui::TableViewCellEditingStyle::Delete || path.section == 0) return;
  // The interval is held by reference, not by index path, because day2logs may be regrouped before
  // the question is answered.
  Ref<TimeInterval> interval = day2logs[size_t(path.section - 1)]->intervals[size_t(path.row)];
  IntervalRemovalPrompt::confirm(*this, currentUser(),
                                 [this, interval] { removeInterval(interval); });
}

void ActivityTypeHistoryController::removeInterval(const Ref<TimeInterval>& interval) {
  Error error;
  // Only a failure is handled here. After a success the row goes when a fresh item arrives and
  // logsUpdated regroups.
  if (!LogService::sharedInstance().removeInterval(interval, &error)) showAlertView(error);
}
