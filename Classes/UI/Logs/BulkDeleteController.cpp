/*
 * Deletes the logged intervals of a date range, optionally limited to some activity types. The
 * screen holds two inputs, reportDateRange and categoryRule, which the editors opened from its
 * rows change through callbacks. Pressing the delete row queries the matching intervals, asks with
 * their count, and on consent removes them on a background queue. Results return to the main
 * queue, where the other screens are notified. canDelete guards both the look of the delete row
 * and its action.
 */
#include "Classes/UI/Logs/BulkDeleteController.h"

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/User.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Logs/EditIntervalViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"

namespace {

// One maker is shared by all instances of the screen. It starts empty, and selectTypes tests for
// that before calling it.
BulkDeleteController::RulePickerMaker& rulePickerMaker() {
  static BulkDeleteController::RulePickerMaker maker;
  return maker;
}

// Replaces the first "%d" only: "remove %d entries" with 12 becomes "remove 12 entries". A text
// without the marker comes back unchanged, and since nothing is passed to a printf-style function,
// a translation with other percent signs does no harm.
std::string replaceCount(std::string text, size_t count) {
  const auto at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
  return text;
}

}  // namespace

void BulkDeleteController::setRulePickerMaker(RulePickerMaker maker) {
  rulePickerMaker() = std::move(maker);
}

void BulkDeleteController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  // Rule and range are set here, before the table needs them; the cells dereference both without a
  // test. The range starts out as the whole of today.
  categoryRule = std::make_shared<CategoryRule>();
  const Date now = Date::now();
  reportDateRange =
      DateRange::dateRangeFrom(DateExtension::dayStart(now), DateExtension::dayFinish(now));
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("More"), [this] { onCancel(); });
}

// An absent range selects nothing. For the rule that covers all types the empty list is passed on
// purpose, as it makes the query unfiltered.
std::vector<Ref<TimeInterval>> BulkDeleteController::intervalsToDelete(const Ref<DateRange>& range,
                                                                       const CategoryRule& rule) {
  if (!range) return {};
  LogService& service = LogService::sharedInstance();
  if (rule.ruleType == CategoryRuleTypeAll) {
    return service.logsForDateRange(range, std::vector<Ref<LogCategory>>{});
  }
  // An empty type list would mean "no filter" to the query: a list rule selecting nothing
  // must not delete everything.
  const std::vector<Ref<LogCategory>> types = rule.categories();
  if (types.empty()) return {};
  return service.logsForDateRange(range, types);
}

// Needs both ends of the range and an open store; if any is missing it fills in the error, when
// the caller gave one, and changes nothing.
bool BulkDeleteController::deleteIntervals(const std::vector<Ref<TimeInterval>>& intervals,
                                           const DateRange& range,
                                           const std::optional<std::string>& by, Error* error) {
  LogService& service = LogService::sharedInstance();
  Ref<DAO> dao = service.dao();
  if (!range.fromDate() || !range.toDate() || !dao) {
    if (error) *error = errorWithDomain("DAO", 3, "Save error", "The change could not be stored");
    return false;
  }
  // The chosen days run through their last second. Each interval is cut as it is stored when the
  // cut is written, so confirming twice (or a list that went stale) never cuts twice.
  const Date start = *range.fromDate();
  // The end is moved one second on: a range ending at 23:59:59 is passed as ending at 00:00:00 the
  // next day, so the last second is covered too.
  const Date end = range.toDate()->dateByAddingTimeInterval(1);
  return service.removeRange(intervals, start, end, by, error);
}

// Mirrors the empty-list check in intervalsToDelete: a list rule without types would find nothing,
// so the action is off.
bool BulkDeleteController::canDelete() const {
  if (!categoryRule) return false;
  return categoryRule->ruleType == CategoryRuleTypeAll || !categoryRule->categories().empty();
}

double BulkDeleteController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (!isPad()) return 44;
  return path.section == 0 ? 60 : 54;
}

Ref<ui::TableViewCell> BulkDeleteController::cellForRowAtIndexPath(ui::TableView& table,
                                                                   ui::IndexPath path) {
  if (path.section == 1) {
    auto cell = std::make_shared<ActionViewCell>(themedIdentifierForIdentifier("ActionCell"));
    cell->setActionType(ActionViewCell::kActionTypeDelete);
    cell->setTitle(L("Bulk Delete"));
    // Both properties follow canDelete: the first blocks touches, the second dims the row to half
    // strength.
    cell->userInteractionEnabled = canDelete();
    cell->alpha = canDelete() ? 1.0 : 0.5;
    return cell;
  }
  auto cell =
      std::make_shared<DefaultViewCell>(themedIdentifierForIdentifier("DefaultCell", table, path));
  cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  if (path.row == 0) {
    // A deletion must show which year it covers.
    const auto [from, to] = FormatterService::sharedInstance().formatDayRange(
        reportDateRange->fromDate().value_or(Date()), reportDateRange->toDate().value_or(Date()));
    cell->titleLabel->text = L("Date range");
    cell->detailLabel->text = from + " - " + to;
  } else {
    cell->titleLabel->text = L("Activity types");
    cell->detailLabel->text = categoryRule->title();
  }
  cell->prepareForTableView(table, path);
  return cell;
}

void BulkDeleteController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  if (path.section == 1) {
    // The action row is a button: its highlight goes once it has been touched.
    table.deselectRowAtIndexPath(path, true);
    // Checked again at the tap, so the deletion doesn't depend on the cell's state being up to
    // date.
    if (canDelete()) onBulkDelete();
    return;
  }
  if (path.row == 0) {
    selectRange();
  } else {
    selectTypes();
  }
}

void BulkDeleteController::selectRange() {
  auto editor = std::make_shared<EditIntervalViewController>();
  editor->setTitle(L("Select range"));
  editor->setDateRange(reportDateRange);
  editor->selectDates = true;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The editor keeps this block, so the screen is captured weakly and the block does nothing once
  // the screen is gone.
  editor->delegateBlock = [weak](const Ref<DateRange>& range) {
    auto self = std::dynamic_pointer_cast<BulkDeleteController>(weak.lock());
    if (!self || !range) return;
    // Each end is taken only if the editor supplied it; a missing end keeps its earlier value.
    // Times are widened to whole days, so a start of 14:30 becomes the start of that day.
    if (range->fromDate()) {
      self->reportDateRange->setFromDate(DateExtension::dayStart(*range->fromDate()));
    }
    if (range->toDate())
      self->reportDateRange->setToDate(DateExtension::dayFinish(*range->toDate()));
    if (ui::NavigationController* nav = self->navigationController()) {
      nav->popViewControllerAnimated(true);
    }
    // Reloading the date row is enough, because the delete row depends on the rule and not on the
    // range.
    self->tableView->reloadRowsAtIndexPaths({ui::IndexPath{0, 0}});
  };
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(editor, true);
}

void BulkDeleteController::selectTypes() {
  // Until a maker has been installed, a tap on the types row does nothing.
  if (!rulePickerMaker()) return;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  Ref<ui::ViewController> picker =
      rulePickerMaker()(categoryRule, [weak](const Ref<CategoryRule>& rule) {
        auto self = std::dynamic_pointer_cast<BulkDeleteController>(weak.lock());
        if (!self || !rule) return;
        self->categoryRule = rule;
        // The rule decides whether the delete row is on, so both sections follow.
        self->tableView->reloadData();
      });
  if (!picker) return;
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(picker, true);
}

void BulkDeleteController::onBulkDelete() {
  // The intervals are fetched before the question, so the number shown and the list later deleted
  // are the same, even if entries are added while the alert is open.
  std::vector<Ref<TimeInterval>> intervals = intervalsToDelete(reportDateRange, *categoryRule);
  auto alert = ui::AlertController::alertControllerWithTitle(
      L("Delete"), replaceCount(L("Do you really want to remove %d entries"), intervals.size()),
      ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, {}));
  // The background work gets its own copies; the screen's properties stay on the main thread.
  Ref<DateRange> range = reportDateRange->clone();
  Ref<User> user = currentUser();
  // Without a current user there is no device identifier, and the removal is recorded with none.
  std::optional<std::string> by = user ? user->userDeviceId : std::nullopt;
  alert->addAction(ui::AlertAction::actionWithTitle(
      L("Delete"), ui::AlertActionStyle::Destructive, [intervals, range, by](ui::AlertAction&) {
        ui::ProgressOverlay::showWithStatus(L("Deleting..."));
        // Nothing here captures the screen: the deletion uses only its own copies and runs to its
        // end even if the user leaves.
        DispatchQueue::global().async([intervals, range, by] {
          Error error;
          const bool ok = deleteIntervals(intervals, *range, by, &error);
          // The overlay, the alert and the notification belong to the main thread, so the result
          // and the error are copied across.
          DispatchQueue::main().async([ok, error] {
            // Posted before the outcome is looked at, so listeners hear of it after a failed
            // removal as well.
            NotificationCenter::defaultCenter().post(kLogAddedNotification);
            // The progress display is taken down before either outcome is shown, so that the
            // dismissal can't remove the success message.
            ui::ProgressOverlay::dismiss();
            if (ok) {
              ui::ProgressOverlay::showSuccessWithStatus(L("Removed successfully"));
            } else {
              showAlertView(error);
            }
          });
        });
      }));
  presentViewController(alert, true);
}
