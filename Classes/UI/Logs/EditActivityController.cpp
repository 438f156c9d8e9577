/*
 * Runs the editor as a table drawn from one working copy, timeLog_. Tapping a row pushes a smaller
 * editor, whose callback writes its result into the copy and reloads the rows concerned. The state
 * control changes the copy too, and keeps the part that was running in possibleInterval, shown as
 * a row but outside the interval list until Save. onSave adds that part, validates, hands the copy
 * to the service together with original_ for comparison, and undoes its own preparations if the
 * save fails. Row counts, row lookup and the edit rules all depend on the same state, so they have
 * to be changed together.
 */
#include "Classes/UI/Logs/EditActivityController.h"

#include <algorithm>
#include <cmath>

#include "Classes/Model/User.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/CommentController.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/EditDateController.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UICellBackgroundView.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Logs/ChooseCategoryViewController.h"
#include "Classes/UI/Logs/DurationPlanCell.h"
#include "Classes/UI/Logs/EditIntervalViewController.h"
#include "Classes/UI/Logs/EditTimeLogIntervalCell.h"
#include "Classes/UI/Logs/RunningIntervalViewCell.h"
#include "Classes/UI/Logs/SelectActivityCell.h"
#include "Classes/UI/Logs/SelectDurationController.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

// Orders by start, latest first: starts of 9:00, 14:00 and 11:00 become 14:00, 11:00, 9:00. A
// missing range or start is compared as a default Date, and equal starts keep their order because
// the sort is stable.
void sortLatestFirst(std::vector<Ref<TimeInterval>>& intervals) {
  std::stable_sort(intervals.begin(), intervals.end(),
                   [](const Ref<TimeInterval>& a, const Ref<TimeInterval>& b) {
                     const Date sa = a->range ? a->range->fromDate().value_or(Date()) : Date();
                     const Date sb = b->range ? b->range->fromDate().value_or(Date()) : Date();
                     return sb < sa;
                   });
}

}  // namespace

EditActivityController::EditActivityController() = default;

EditActivityController::~EditActivityController() { stopTimer(); }

void EditActivityController::setTimeLog(const Ref<TimeLog>& log) {
  // Two separate clones are needed: edits go into the first, while the second must stay as loaded
  // for validate and for the comparison made when saving.
  timeLog_ = log ? log->clone() : nullptr;
  original_ = log ? log->clone() : nullptr;
}

// Without a current user pauses count as disabled. The answer decides whether the state control
// and the intervals header with its add button appear.
bool EditActivityController::pauseEnabled() {
  Ref<User> user = currentUser();
  return user && user->pauseEnabled;
}

void EditActivityController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  if (!timeLog_) {
    // Nothing to edit (the activity was not found): say so and leave.
    showAlertTitle(L("Warning"), L("Activity not found"));
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The pop waits for a later pass of the main run loop, so the navigation stack is not changed
    // while this view is still loading. The weak pointer covers an editor that is gone by then.
    RunLoop::main().perform([weak] {
      if (auto self = weak.lock()) {
        if (self->navigationController())
          self->navigationController()->popViewControllerAnimated(true);
      }
    });
    return;
  }
  // A guid marks an activity that already exists. The same test decides whether the table has a
  // Delete section.
  setTitle(timeLog_->hasGuid() ? L("Edit activity") : L("Create activity"));
  navigationItem().title = title();
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  if (pauseEnabled()) setupSegmentedHeaderView();
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The timer is started after the check for a missing activity, so an editor that is about to
  // leave never ticks.
  runningTimer = Timer::scheduledTimerWithTimeInterval(1.0, true, [weak] {
    if (auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock())) self->onTick();
  });
}

void EditActivityController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // Runs on the first appearance and again on each return from a pushed editor, so the rows show
  // what was changed there.
  if (tableView) tableView->reloadData();
}

void EditActivityController::viewDidDisappear(bool animated) {
  AbstractViewController::viewDidDisappear(animated);
  // A pushed editor also makes this view disappear, but the navigation controller is still set
  // then and the timer goes on. It is stopped once this controller has left the stack.
  if (!navigationController()) stopTimer();
}

// May be called repeatedly: saving, deleting, disappearing and destruction all come here, and
// after the first call there is no timer left to invalidate.
void EditActivityController::stopTimer() {
  if (runningTimer) runningTimer->invalidate();
  runningTimer.reset();
}

void EditActivityController::onTick() {
  // The tick goes out as a notification instead of a table reload, so the rows are not rebuilt
  // every second.
  NotificationCenter::defaultCenter().post(kEditTimerTickNotification);
}

void EditActivityController::setupSegmentedHeaderView() {
  headerSegmentedView = std::make_shared<HeaderSegmentedView>(
      ui::Rect(0, 0, 320, 62), std::vector<std::string>{L("Running"), L("Paused"), L("Stopped")});
  headerSegmentedView->setHeaderOffset(heightForHeaderInSection(*tableView, 0));
  // States count from 1 and segments from 0: state 1 selects Running, 2 Paused, 3 Stopped. A state
  // below 1 also selects Stopped.
  headerSegmentedView->setSelectedIndex(timeLog_->state >= 1 ? timeLog_->state - 1 : 2);
  headerSegmentedView->segmentedCtrlDelegate = this;
  tableView->tableHeaderView = headerSegmentedView;
}

// Leaving the running state turns the time from the start until now into possibleInterval. Started
// at 9:00 and stopped at 9:40, the activity gains a 9:00 to 9:40 row. Going on from paused to
// stopped keeps that row as it is, since the state is no longer running.
void EditActivityController::didSelectItemAtIndex(unsigned long index) {
  ZLOG_DEBUG("didSelectItemAtIndex: {}", index);
  auto runningPart = [this] {
    // This looks at the state being left, so the callers below must run it before they assign the
    // new one.
    if (timeLog_->state == ActivityState::kRunning) {
      possibleInterval = std::make_shared<TimeInterval>();
      possibleInterval->range = DateRange::dateRangeFrom(timeLog_->startDate, Date::now());
    }
  };
  switch (index) {
    case 0:
      if (!timeLog_->startDate) timeLog_->startDate = Date::now();
      // Running again drops the captured part. The start date was not cleared when the activity
      // was paused or stopped here, so the running part continues from the old start and no time
      // is lost.
      possibleInterval.reset();
      timeLog_->state = ActivityState::kRunning;
      break;
    case 1:
      runningPart();
      // With pauses disabled, a request to pause stops the activity.
      timeLog_->state = pauseEnabled() ? ActivityState::kPaused : ActivityState::kStopped;
      break;
    case 2:
      runningPart();
      timeLog_->state = ActivityState::kStopped;
      break;
    default:
      break;
  }
  if (headerSegmentedView) headerSegmentedView->setSelectedIndex(int(index));
  tableView->reloadData();
}

// --- Table ---

int EditActivityController::numberOfSectionsInTableView(ui::TableView&) {
  // Without an activity the table has no sections, which keeps the row methods, which read
  // timeLog_ without a check, from being asked for content.
  if (!timeLog_) return 0;
  return timeLog_->hasGuid() ? 3 : 2;
}

// The first section holds type, plan and comment, the third the Delete row. The intervals section
// has one row more than the list while the activity runs or a captured part waits: two intervals
// give three rows then, otherwise two.
int EditActivityController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return 3;
  if (section == 2) return 1;
  const int count = int(timeLog_->timeIntervals.size());
  if (timeLog_->state == ActivityState::kRunning) return count + 1;
  return count + (possibleInterval ? 1 : 0);
}

// Mirrors numberOfRowsInSection: if the extra row exists it is row 0, and row 1 is list[0]. Both
// must count alike, or the index runs past the list. While running, the extra row has no interval
// and null is returned.
Ref<TimeInterval> EditActivityController::intervalForRow(int row) const {
  const auto& list = timeLog_->timeIntervals;
  if (timeLog_->state == ActivityState::kRunning) {
    return row == 0 ? nullptr : list[size_t(row - 1)];
  }
  if (possibleInterval) return row == 0 ? possibleInterval : list[size_t(row - 1)];
  return list[size_t(row)];
}

// Each call makes a new cell, so nothing set for one row can linger in another.
Ref<ui::TableViewCell> EditActivityController::cellForRowAtIndexPath(ui::TableView& table,
                                                                     ui::IndexPath path) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (path.section == 0) {
    if (path.row == 0) {
      auto cell = std::make_shared<SelectActivityCell>(themedIdentifierForIdentifier("TypeCell"));
      cell->setupWithActivityType(timeLog_->category());
      cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
      cell->prepareForTableView(table, path);
      return cell;
    }
    if (path.row == 1) {
      auto cell = std::make_shared<DurationPlanCell>(themedIdentifierForIdentifier("PlanCell"));
      cell->setupWithPlan(timeLog_->plan);
      cell->prepareForTableView(table, path);
      cell->setSeparatorOffset(15);
      return cell;
    }
    auto cell = std::make_shared<DefaultViewCell>(themedIdentifierForIdentifier("CommentCell"));
    cell->titleLabel->text = L("Comment");
    cell->detailLabel->text = timeLog_->comment.value_or("");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->prepareForTableView(table, path);
    return cell;
  }
  if (path.section == 2) {
    auto cell = std::make_shared<ActionViewCell>();
    cell->setActionType(ActionViewCell::kActionTypeDelete);
    cell->setTitle(L("Delete"));
    return cell;
  }
  Ref<TimeInterval> interval = intervalForRow(path.row);
  // A null interval stands for the running row, which is set up from the start date because it has
  // no end yet.
  if (!interval) {
    auto cell = std::make_shared<RunningIntervalViewCell>();
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setupWithDate(timeLog_->startDate);
    cell->prepareForTableView(table, path);
    // The separator is needed only when closed intervals follow below the running row.
    if (cell->separatorView()) cell->separatorView()->hidden = timeLog_->timeIntervals.empty();
    return cell;
  }
  auto cell = std::make_shared<EditTimeLogIntervalCell>("IntervalCellId");
  cell->setupWithInterval(interval);
  cell->prepareForTableView(table, path);
  return cell;
}

double EditActivityController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return phone() ? 44 : 54;
}

double EditActivityController::heightForHeaderInSection(ui::TableView& table, int section) {
  if (section == 1) {
    const bool flat = ApplicationTheme::currentTheme()->ios7StyleTheme;
    // Must match the height built in intervalsHeaderView: a 44 point band, plus a 20 point gap
    // above it in the flat style. This gives 64 or 44 with pauses enabled, and 20 or 0 without
    // them.
    return (pauseEnabled() ? 44 : 0) + (flat ? 20 : 0);
  }
  return AbstractViewController::heightForHeaderInSection(table, section);
}

// Built on first use and then returned as it is, so theme and table width are read once, at that
// first call.
Ref<ui::View> EditActivityController::intervalsHeaderView() {
  if (intervalsHeader_) return intervalsHeader_;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool flat = theme->ios7StyleTheme;
  const double top = flat ? 20 : 0;
  const double width = tableView->bounds().width();
  intervalsHeader_ = std::make_shared<ui::View>(ui::Rect(0, 0, width, top + 44));
  if (flat) {
    auto band = std::make_shared<ui::View>(ui::Rect(0, top, width, 44));
    band->backgroundColor = theme->isBlackNew()
                                ? colorWithRGB(0x222222)
                                : theme->navigationBarColor.value_or(ui::Color::whiteColor());
    intervalsHeader_->addSubview(band);
  } else {
    auto band = std::make_shared<UICellBackgroundView>(ui::Rect(0, top, width, 44));
    band->gradientFromColor = theme->colorHeaderCellGradientFrom;
    band->gradientToColor = theme->colorHeaderCellGradientTo;
    band->drawBorders = !theme->cellWithoutBorder;
    band->setPosition(CellPositionTop);
    intervalsHeader_->addSubview(band);
  }
  const double margin = theme->cellMargin;
  // The content is inset by the margin on both sides. With a width of 320 and a margin of 10 it is
  // 300 wide, and the add button starts at 300 - 44 = 256.
  auto content = std::make_shared<ui::View>(ui::Rect(margin, top, width - 2 * margin, 44));
  if (Ref<ui::Image> icon = theme->imageInterval()) {
    if (theme->statusBarDark) icon = changeColor(icon, theme->colorHeaderCellLabel);
    const ui::Size size = icon->size();
    auto iconView = std::make_shared<ui::ImageView>(
        ui::Rect(10, std::floor((44 - size.height) / 2), size.width, size.height));
    iconView->image = icon;
    content->addSubview(iconView);
  }
  auto label = std::make_shared<ui::Label>(ui::Rect(40, 10, 270, 24));
  label->text = L("Intervals");
  label->textColor = theme->colorHeaderCellLabel.value_or(ui::Color::blackColor());
  label->backgroundColor = ui::Color::clearColor();
  if (flat) {
    const double size = isPad() ? 20 : 15;
    label->font = theme->cellTextFieldLabelFont.fontWithSize(size);
    label->adjustsFontSizeToFitWidth = true;
    // Dividing by the font size sets a floor in points: 16 of 20 on a tablet, 11 of 15 on a phone.
    label->minimumScaleFactor = (isPad() ? 16 : 11) / size;
    label->shadowColor = theme->logsCellLabelShadowColor;
    label->shadowOffset = ui::Size{0, 1};
  } else {
    label->font = ui::Font::boldSystemFontOfSize(16);
    label->shadowColor = theme->colorHeaderCellLabelShadow;
  }
  content->addSubview(label);
  auto add = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                          ui::Rect(content->bounds().width() - 44, 0, 44, 44));
  add->setImage(theme->imageBtnAddCellHeader());
  add->accessibilityLabel = "Add interval";
  // A strong pointer to the controller would close a cycle here, since the controller holds this
  // header, the header its button and the button this handler.
  add->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onAddInterval(); });
  content->addSubview(add);
  intervalsHeader_->addSubview(content);
  return intervalsHeader_;
}

Ref<ui::View> EditActivityController::viewForHeaderInSection(ui::TableView& table, int section) {
  // With pauses disabled the base class supplies the header, so there is no add button.
  if (section == 1 && pauseEnabled()) return intervalsHeaderView();
  return AbstractViewController::viewForHeaderInSection(table, section);
}

double EditActivityController::heightForFooterInSection(ui::TableView& table, int section) {
  if (section == 0) return 20;
  // With nothing in the list and no running row, the section keeps 44 points below its header
  // instead of closing up.
  if (section == 1 && timeLog_->state != ActivityState::kRunning &&
      timeLog_->timeIntervals.empty() && pauseEnabled()) {
    return 44;
  }
  return AbstractViewController::heightForFooterInSection(table, section);
}

void EditActivityController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 0) {
    if (path.row == 0) onSelectCategory();
    if (path.row == 1) onPlannedDuration();
    if (path.row == 2) onComment();
    return;
  }
  if (path.section == 2) {
    deleteCellPressed();
    return;
  }
  // A closed or captured interval opens with both ends. The running row has only a start, so it
  // opens the plain date editor.
  if (Ref<TimeInterval> interval = intervalForRow(path.row)) {
    editInterval(interval);
  } else {
    editDate();
  }
}

bool EditActivityController::canEditRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section != 1) return false;
  // The running row stands for the state and start date, not for an interval, so it cannot be
  // swiped away. A captured part can.
  return !(timeLog_->state == ActivityState::kRunning && path.row == 0);
}

void EditActivityController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                ui::IndexPath path) {
  if (style != ui::TableViewCellEditingStyle::Delete || path.section != 1) return;
  Ref<TimeInterval> interval = intervalForRow(path.row);
  if (!interval) return;
  // The captured part is not in the list, so it is dropped by clearing the field. The others are
  // removed by pointer identity, which spares a different interval with equal times. Storage is
  // not touched before Save.
  if (interval == possibleInterval) {
    possibleInterval.reset();
  } else {
    auto& list = timeLog_->timeIntervals;
    list.erase(std::remove(list.begin(), list.end(), interval), list.end());
  }
  tableView->reloadData();
}

// --- Editors ---

void EditActivityController::onSelectCategory() {
  auto chooser = std::make_shared<ChooseCategoryViewController>();
  chooser->hidesBottomBarWhenPushed = true;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The handler may outlive this editor, so it holds it weakly. A null category leaves the current
  // type in place.
  chooser->chooseCategoryHandler = [weak](const Ref<LogCategory>& category) {
    auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock());
    if (!self || !category) return;
    self->timeLog_->setCategoryGuid(category->guid);
    self->tableView->reloadRowsAtIndexPaths({ui::IndexPath{0, 0}});
  };
  if (navigationController()) navigationController()->pushViewController(chooser, true);
}

void EditActivityController::onPlannedDuration() {
  auto editor = std::make_shared<SelectDurationController>();
  editor->setPlan(timeLog_->plan);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  editor->handlerBlock = [weak](const Ref<Plan>& plan) {
    auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock());
    // A null plan changes nothing; the activity keeps the plan it had.
    if (!self || !plan) return;
    self->timeLog_->plan = plan;
    self->tableView->reloadRowsAtIndexPaths({ui::IndexPath{0, 1}});
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

void EditActivityController::onComment() {
  auto editor = std::make_shared<CommentController>();
  editor->hidesBottomBarWhenPushed = true;
  editor->text = timeLog_->comment.value_or("");
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  editor->editCommentHandler = [weak](const std::string& text) {
    auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock());
    if (!self) return;
    // An emptied text is kept as an empty comment, not as a missing one.
    self->timeLog_->comment = text;
    self->tableView->reloadRowsAtIndexPaths({ui::IndexPath{0, 2}});
    if (self->navigationController()) {
      // Popping to this controller, instead of popping one level, ends here whatever lies above it
      // on the stack.
      self->navigationController()->popToViewController(self.get(), true);
    }
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

void EditActivityController::editDate() {
  auto editor = std::make_shared<EditDateController>();
  // Without a start date the editor opens at the present moment; the copy gets a start only once a
  // date is chosen.
  editor->date = timeLog_->startDate.value_or(Date::now());
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  editor->selectDateBlock = [weak](Date date) {
    auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock());
    if (!self) return;
    self->timeLog_->startDate = date;
    self->tableView->reloadData();
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

void EditActivityController::editInterval(const Ref<TimeInterval>& interval) {
  auto editor = std::make_shared<EditIntervalViewController>();
  editor->hidesBottomBarWhenPushed = true;
  editor->setDateRange(interval->range);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The callback captures the interval object, not its row, so it still writes to the right one if
  // rows move. It works for the captured part as well, which has no place in the list.
  editor->delegateBlock = [weak, interval](const Ref<DateRange>& range) {
    auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock());
    if (!self) return;
    // The interval editor hands over the range it works on, so a clone is kept. The list is not
    // sorted again here; an edited interval keeps its row.
    interval->range = range ? range->clone() : nullptr;
    self->tableView->reloadData();
    if (self->navigationController()) {
      self->navigationController()->popToViewController(self.get(), true);
    }
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

void EditActivityController::onAddInterval() {
  auto editor = std::make_shared<EditIntervalViewController>();
  editor->hidesBottomBarWhenPushed = true;
  // Both ends start at the present moment. The interval editor refuses such an empty range, so at
  // least one end must be moved before it can be saved.
  editor->setDateRange(DateRange::dateRangeFrom(Date::now(), Date::now()));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  editor->delegateBlock = [weak](const Ref<DateRange>& range) {
    auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock());
    if (!self) return;
    auto interval = std::make_shared<TimeInterval>();
    interval->range = range ? range->clone() : nullptr;
    self->timeLog_->timeIntervals.push_back(interval);
    sortLatestFirst(self->timeLog_->timeIntervals);
    self->tableView->reloadData();
    if (self->navigationController()) {
      self->navigationController()->popToViewController(self.get(), true);
    }
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

// --- Save and delete ---

bool EditActivityController::validate(Error* error) const {
  for (const Ref<TimeInterval>& interval : timeLog_->timeIntervals) {
    if (!interval || !interval->range) continue;
    const Ref<DateRange>& range = interval->range;
    // Measures from start to end in seconds, so equal or reversed ends fall below 1 and are
    // refused unless the interval is untouched.
    const double length =
        range->toDate().value_or(Date()).timeIntervalSinceDate(range->fromDate().value_or(Date()));
    if (length >= 1) continue;
    // A stored interval that was not touched here keeps whatever it had.
    bool untouched = false;
    if (interval->guid && original_) {
      for (const auto& before : original_->timeIntervals) {
        // Untouched means the same guid and an equal range in the activity as loaded. An old
        // zero-length interval therefore does not block a change to the comment, but moving it
        // makes the length rule apply.
        if (before->guid == interval->guid && before->range && before->range->isEqual(*range)) {
          untouched = true;
        }
      }
    }
    if (untouched) continue;
    if (error) {
      *error = errorWithDomain(EditIntervalViewController::kErrorDomain,
                               EditIntervalViewController::kErrorNegativeDuration, L("Save error"),
                               L("Negative duration"));
    }
    return false;
  }
  if (timeLog_->state == ActivityState::kRunning && timeLog_->startDate) {
    for (const Ref<TimeInterval>& interval : timeLog_->timeIntervals) {
      // With a running start at 10:00, an interval ending at 10:30 is refused, while one ending at
      // exactly 10:00 passes. Intervals without an end are skipped.
      if (interval && interval->range && interval->range->toDate() &&
          *interval->range->toDate() > *timeLog_->startDate) {
        if (error) {
          *error = errorWithDomain(LogService::kErrorDomain, LogService::kErrorIntersection,
                                   L("Save error"),
                                   L("You have intersecting intervals in current time log"));
        }
        return false;
      }
    }
  }
  return true;
}

void EditActivityController::onSave() {
  ZLOG_DEBUG("Saving from edit screen");
  // The save's notification may close this editor (a history left without intervals pops to its
  // root); it is still used below.
  Ref<ui::ViewController> keep = self();
  Ref<User> user = currentUser();
  timeLog_->modifiedBy = user ? user->userDeviceId : std::nullopt;
  const bool addedPossible = timeLog_->state != ActivityState::kRunning && possibleInterval;
  // The captured part joins the list before validate, so it is checked and stored like the other
  // intervals.
  if (addedPossible) timeLog_->timeIntervals.push_back(possibleInterval);
  // Only a running activity has a running part.
  const std::optional<Date> startDate = timeLog_->startDate;
  // The start was saved just above, because a refused save has to put it back.
  if (timeLog_->state != ActivityState::kRunning) timeLog_->startDate.reset();

  Error error;
  bool saved = validate(&error);
  if (saved) {
    timeLog_->setDuration(-1);
    // An activity read from storage is saved only over the version this editor loaded.
    saved = original_ && original_->hasGuid()
                ? LogService::sharedInstance().saveOrUpdate(timeLog_, *original_, &error)
                : LogService::sharedInstance().saveOrUpdate(timeLog_, &error);
  }
  if (saved) {
    // The order is to store, then ask for synchronisation, so that the new version is there to be
    // sent, and to leave last.
    SyncService::sharedInstance().syncSilently();
    stopTimer();
    if (navigationController()) navigationController()->popViewControllerAnimated(true);
    return;
  }
  // Takes back what was done for the save. Without this the start would be lost, and a second
  // attempt would add the captured part twice.
  timeLog_->startDate = startDate;
  if (addedPossible) {
    auto& list = timeLog_->timeIntervals;
    list.erase(std::remove(list.begin(), list.end(), possibleInterval), list.end());
  }
  // Code and domain are compared together, since a code has meaning only within its domain. This
  // comes after the restoring steps, which would otherwise write the old start into the freshly
  // loaded activity.
  if (error.code == LogService::kErrorChangedElsewhere && error.domain == LogService::kErrorDomain)
    showStored();
  tableView->reloadData();
  showAlertView(error);
}

void EditActivityController::showStored() {
  Ref<TimeLog> stored =
      timeLog_->guid ? LogService::sharedInstance().logByGUID(*timeLog_->guid) : nullptr;
  // If the stored activity is gone or marked deleted there is nothing to show in its place, and
  // the edits stay on screen.
  if (!stored || stored->deleted) return;
  // Renews both copies, so the next save is compared with the version now shown. The captured part
  // belongs to the discarded edits and goes with them.
  setTimeLog(stored);
  possibleInterval.reset();
  if (headerSegmentedView)
    headerSegmentedView->setSelectedIndex(timeLog_->state >= 1 ? timeLog_->state - 1 : 2);
}

void EditActivityController::deleteCellPressed() {
  Ref<User> user = currentUser();
  // The device id is read when the question is asked and carried into the handler, which may run
  // much later.
  const std::optional<std::string> deviceId = user ? user->userDeviceId : std::nullopt;
  auto alert = ui::AlertController::alertControllerWithTitle(L("Warning"), L("Delete activity?"),
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  alert->addAction(ui::AlertAction::actionWithTitle(
      L("Delete"), ui::AlertActionStyle::Destructive, [weak, deviceId](ui::AlertAction&) {
        auto self = std::dynamic_pointer_cast<EditActivityController>(weak.lock());
        if (!self) return;
        // Set before the removal so that the service receives the activity with the device that
        // deleted it. If the removal fails, the editor stays open and shows the error.
        self->timeLog_->modifiedBy = deviceId;
        Error error;
        if (LogService::sharedInstance().remove(self->timeLog_, &error)) {
          self->stopTimer();
          if (self->navigationController()) {
            self->navigationController()->popViewControllerAnimated(true);
          }
        } else {
          showAlertView(error);
        }
      }));
  presentViewController(alert, true);
}
