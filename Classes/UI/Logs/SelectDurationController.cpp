/*
 * Lets the user choose a kind of plan in a segmented header, set its value on one of two wheels
 * and adjust three alert rows in a table. Everything works on plan_, except the duration, which
 * stays in hours and minutes until onSave writes it back. The segment index doubles as the plan
 * type and decides which wheel is visible and whether the table has rows. The alert rows open a
 * value list that writes the chosen index into the same plan and reloads the table.
 */
#include "Classes/UI/Logs/SelectDurationController.h"

#include "Classes/Model/DateExtension.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"

namespace {

// Replaces the first "%d" only, so "%dh" with 7 gives "7h"; a pattern without one comes back
// unchanged.
std::string format(const std::string& pattern, long value) {
  // The localised patterns hold one "%d".
  std::string out = pattern;
  const auto at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return out;
}

// A stored index outside the list gives an empty text instead of a read past its end.
std::string textAt(const std::vector<std::string>& list, int index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : "";
}

}  // namespace

// Null becomes a new plan, since the other methods use plan_ without checking it. Call this before
// the view loads: viewDidLoad fills the wheels from the plan, and nothing here refills them.
void SelectDurationController::setPlan(const Ref<Plan>& plan) {
  plan_ = plan ? plan->clone() : std::make_shared<Plan>();
}

// Falls back to 5 for a precision outside 1 to 60. This keeps 60 / step at one or more, which the
// wheel code needs because it takes remainders by that number.
int SelectDurationController::step() {
  const int p = precision();
  return p > 0 && p <= 60 ? p : 5;
}

void SelectDurationController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  // Both wheels sit on the view's bottom edge and stay there as the view is laid out (the
  // screen's height would put them below a view that starts under the navigation bar).
  const ui::Rect bounds = view()->bounds();
  const ui::Rect wheelFrame(0, bounds.height() - 216, bounds.width(), 216);

  pickerView = std::make_shared<ui::PickerView>(wheelFrame);
  pickerView->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  pickerView->showsSelectionIndicator = true;
  pickerView->numberOfComponents = [](ui::PickerView&) { return 2; };
  pickerView->numberOfRowsInComponent = [this](ui::PickerView&, int c) {
    return pickerRowCount(c);
  };
  pickerView->titleForRow = [this](ui::PickerView&, int row, int c) { return pickerTitle(row, c); };
  pickerView->didSelectRow = [this](ui::PickerView&, int row, int c) {
    pickerDidSelectRow(row, c);
  };
  view()->addSubview(pickerView);

  datePickerView = std::make_shared<ui::DatePicker>(wheelFrame);
  datePickerView->datePickerMode = ui::DatePickerMode::DateAndTime;
  datePickerView->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  datePickerView->addTarget(ui::kValueChanged, [this](ui::Control&) { datePickerChanged(); });
  if (plan_->plannedFinish) datePickerView->setDate(*plan_->plannedFinish);
  datePickerView->minuteInterval = step();
  datePickerView->minimumDate = DateExtension::earliestEditableDate();
  datePickerView->maximumDate = DateExtension::latestEditableDate();
  view()->addSubview(datePickerView);

  setupSegmentedHeaderView();

  // Splits the stored seconds for the two wheels: 5400 becomes 1 hour and 30 minutes. Both fields
  // must be set before updatePicker reads them.
  hours = plan_->plannedDuration / 3600;
  // A plan without a duration starts one step above zero, shown and stored alike.
  minutes = plan_->plannedDuration > 0 ? (plan_->plannedDuration % 3600) / 60 : uint64_t(step());
  updatePicker();

  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Color background =
      theme->isDark() ? ui::Color::colorWithWhite(0, 0.6) : ui::Color::colorWithWhite(1, 0.8);
  pickerView->backgroundColor = background;
  datePickerView->backgroundColor = background;
  const ui::Color text = theme->isDark() ? ui::Color::whiteColor() : ui::Color::grayColor();
  pickerView->textColor = text;
  datePickerView->textColor = text;
}

void SelectDurationController::setupSegmentedHeaderView() {
  headerSegmentedView = std::make_shared<HeaderSegmentedView>(
      ui::Rect(0, 0, 320, 62), std::vector<std::string>{L("None"), L("Duration"), L("Finish")});
  headerSegmentedView->setHeaderOffset(heightForHeaderInSection(*tableView, 0));
  // The type serves directly as the segment index, so the titles above must stay in the order of
  // the plan type values. The delegate is assigned afterwards, so this first selection cannot come
  // back as a user's choice.
  headerSegmentedView->setSelectedIndex(plan_->planType());
  headerSegmentedView->segmentedCtrlDelegate = this;
  tableView->tableHeaderView = headerSegmentedView;
}

// With no plan type chosen both wheels are hidden; otherwise just the one matching the type is
// shown.
void SelectDurationController::managePickersSequence() {
  pickerView->hidden = plan_->planType() != Plan::kTypeDuration;
  datePickerView->hidden = plan_->planType() != Plan::kTypeFinish;
  if (datePickerView->hidden) {
    view()->bringSubviewToFront(pickerView);
  } else {
    view()->bringSubviewToFront(datePickerView);
  }
}

void SelectDurationController::updatePicker() {
  managePickersSequence();
  // Starts in the middle of a long repeating wheel, leaving room to turn both ways. With a step of
  // 5, 2 h 25 min selects rows 502 and 605; 502 % 100 gives back 2, and 605 % 12 is 5, which times
  // 5 gives 25.
  pickerView->selectRow(kHourBaseRow + int(hours), 0, false);
  pickerView->selectRow(kMinuteBaseRow + int(minutes) / step(), 1, false);
}

int SelectDurationController::pickerRowCount(int component) const {
  return component == 0 ? kHourRows : kMinuteRows;
}

std::string SelectDurationController::pickerTitle(int row, int component) {
  if (component == 0) return format(L("%dh"), row % 100);
  const int p = step();
  return format(L("%d min"), (row % (60 / p)) * p);
}

// Reads both wheels again instead of using the row passed in, so hours and minutes always come
// from the same moment and the zero test sees the whole duration.
void SelectDurationController::pickerDidSelectRow(int, int) {
  const int p = step();
  minutes = uint64_t((pickerView->selectedRowInComponent(1) % (60 / p)) * p);
  hours = uint64_t(pickerView->selectedRowInComponent(0) % 100);
  if (hours == 0 && minutes == 0) {
    // A zero duration cannot be chosen: the minutes move on by one step.
    const int next = pickerView->selectedRowInComponent(1) + 1;
    pickerView->selectRow(next, 1, true);
    // Taken from the new row directly, without waiting for the wheel to report it. With a step of
    // 5, row 600 stands for 0, so the selection moves to 601 and 5 minutes are stored.
    minutes = uint64_t((next % (60 / p)) * p);
  }
  tableView->reloadData();
}

void SelectDurationController::datePickerChanged() {
  plan_->plannedFinish = datePickerView->date;
  tableView->reloadData();
}

void SelectDurationController::didSelectItemAtIndex(unsigned long index) {
  // Only the type changes; a duration or finish set earlier is kept, so switching back finds it
  // again.
  plan_->setPlanType(int32_t(index));
  managePickersSequence();
  tableView->reloadData();
}

void SelectDurationController::onSave() {
  if (handlerBlock) {
    // Only the value belonging to the chosen type is written: 1 hour 30 minutes is stored as 5400
    // seconds. The finish is read from the wheel because an untouched wheel never called
    // datePickerChanged.
    if (plan_->planType() == Plan::kTypeDuration) {
      plan_->plannedDuration = hours * 3600 + minutes * 60;
    } else if (plan_->planType() == Plan::kTypeFinish) {
      plan_->plannedFinish = datePickerView->date;
    }
    // The receiver gets its own copy, and is called while this screen is still on the navigation
    // stack.
    handlerBlock(plan_->clone());
  }
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// The position in this list is the value stored in the plan: 2 means "1 min before". Reordering
// the entries would change the meaning of plans already stored; the same holds for the two lists
// below.
std::vector<std::string> SelectDurationController::alertTimeDescription() {
  return {L("None"),         L("At time of event"), L("1 min before"),
          L("5 min before"), L("10 min before"),    L("15 min before")};
}

std::vector<std::string> SelectDurationController::repeatIntervalDescriptions() {
  return {L("None"), L("Every 5 min"), L("Every 10 min"), L("Every 15 min")};
}

std::vector<std::string> SelectDurationController::repeatTimesDescriptions() {
  return {L("Never"),   L("1 time"),  L("2 times"), L("3 times"),
          L("4 times"), L("5 times"), L("Forever")};
}

// Each row depends on the one before: a plan type opens the alert time, an alert time opens the
// interval, and an interval opens the repeat count. Index 0 means none. Setting an earlier value
// to 0 locks the later rows but leaves their values in the plan.
bool SelectDurationController::isRowEnabled(int row) const {
  switch (row) {
    case 0:
      return plan_->planType() != Plan::kTypeNone;
    case 1:
      return plan_->alertTime != 0;
    case 2:
      return plan_->alertTime != 0 && plan_->alertRepeatInterval != 0;
    default:
      return false;
  }
}

int SelectDurationController::numberOfRowsInSection(ui::TableView&, int) {
  return plan_->planType() == Plan::kTypeNone ? 0 : 3;
}

Ref<ui::TableViewCell> SelectDurationController::cellForRowAtIndexPath(ui::TableView& table,
                                                                       ui::IndexPath path) {
  auto cell =
      std::make_shared<DefaultViewCell>(themedIdentifierForIdentifier("AlertCell", table, path));
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->detailLabel->font = cell->titleLabel->font;
  if (path.row < 2) cell->setSeparatorOffset(cell->titleLabel->frame().x());
  switch (path.row) {
    case 0:
      cell->titleLabel->text = L("Alert time");
      cell->detailLabel->text = textAt(alertTimeDescription(), plan_->alertTime);
      break;
    case 1:
      cell->titleLabel->text = L("Repeat interval");
      cell->detailLabel->text = textAt(repeatIntervalDescriptions(), plan_->alertRepeatInterval);
      break;
    default:
      cell->titleLabel->text = L("Repeat times");
      cell->detailLabel->text = textAt(repeatTimesDescriptions(), plan_->alertRepeatTimes);
      break;
  }
  // A locked row stays visible with its value but takes no touches; didSelectRowAtIndexPath makes
  // the same check again.
  cell->setUserInteractionEnabled(isRowEnabled(path.row));
  cell->prepareForTableView(table, path);
  return cell;
}

double SelectDurationController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return isPad() ? 67 : 44;
}

double SelectDurationController::heightForHeaderInSection(ui::TableView& table, int section) {
  return AbstractViewController::heightForHeaderInSection(table, section);
}

Ref<ui::View> SelectDurationController::viewForHeaderInSection(ui::TableView&, int) {
  auto header = std::make_shared<ui::View>();
  header->backgroundColor = ui::Color::clearColor();
  return header;
}

void SelectDurationController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (!isRowEnabled(path.row)) return;
  auto list = std::make_shared<SelectValueViewController>();
  int32_t* field = nullptr;
  switch (path.row) {
    case 0:
      list->values = alertTimeDescription();
      field = &plan_->alertTime;
      break;
    case 1:
      list->values = repeatIntervalDescriptions();
      field = &plan_->alertRepeatInterval;
      break;
    default:
      list->values = repeatTimesDescriptions();
      field = &plan_->alertRepeatTimes;
      break;
  }
  // Opens the list with the current value marked; field serves only for this read, and the handler
  // below does the writing.
  list->selectedIndex = *field;
  // The plan object lives as long as this screen; the list pops itself.
  Ref<Plan> plan = plan_;
  const int row = path.row;
  // The handler holds the screen weakly, so an open list does not keep it alive, and holds the
  // plan strongly, so the write is valid even if the screen has gone.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  list->handlerBlock = [weak, plan, row](int index) {
    if (row == 0) plan->alertTime = index;
    if (row == 1) plan->alertRepeatInterval = index;
    if (row == 2) plan->alertRepeatTimes = index;
    if (auto self = std::dynamic_pointer_cast<SelectDurationController>(weak.lock())) {
      // The reload also works out again which rows are open, since the new value may lock or
      // unlock those after it.
      if (self->tableView) self->tableView->reloadData();
    }
  };
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}
