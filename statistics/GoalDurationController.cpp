#include "statistics/GoalDurationController.h"

#include <algorithm>

#include "Classes/Model/Goal.h"
#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"
#include "statistics/TextPattern.h"
#include "theme/ApplicationTheme.h"

namespace {

const char* const kPeriodPatterns[] = {"%@ per activity", "%@ per interval", "%@ per day",
                                       "%@ per week", "%@ per month"};

}  // namespace

int GoalDurationController::minuteStep() { return std::clamp(precision(), 1, 60); }

void GoalDurationController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Goal duration"));
  Ref<User> user = currentUser();
  const bool pauses = !user || user->pauseEnabled;
  periods.clear();
  values.clear();
  for (int p = Goal::kPerActivity; p <= Goal::kPerMonth; ++p) {
    // Without pauses the per-interval period is left out, except for a goal that has it: its
    // own period stays on the list and marked.
    if (p == Goal::kPerInterval && !pauses && goalType != Goal::kPerInterval) continue;
    periods.push_back(p);
    values.push_back(fillPattern(L(kPeriodPatterns[p]), {""}));
  }

  const ui::Rect bounds = view()->bounds();
  pickerView = std::make_shared<ui::PickerView>();
  ui::Rect f = pickerView->frame();
  // The wheel rests on the view's bottom edge, which is the screen's: 20 points lower (the
  // height of a status bar the view was once measured without) would cut its last rows off.
  pickerView->setFrame(ui::Rect(0, bounds.height() - f.height(), bounds.width(), f.height()));
  pickerView->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  pickerView->showsSelectionIndicator = true;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  pickerView->backgroundColor = theme->isDark() ? ui::Color::colorWithWhite(0, 0.6)
                                                : ui::Color::colorWithWhite(1, 0.8);
  pickerView->tintColor = theme->isDark() ? ui::Color::whiteColor() : ui::Color::grayColor();
  // The rows read in the tint: the default black is unreadable on the dark themes' background.
  pickerView->textColor = pickerView->tintColor;
  // A stored goal longer than 359 hours (it can come by sync) stretches the hours wheel to reach
  // it, so it is shown on its own row and a turn of the minutes alone keeps its hours.
  const int64_t storedHours = std::max<int64_t>(0, duration) / 3600;
  hoursPerTurn_ = storedHours < kHoursPerTurn || storedHours > kMaxWheelHours
                      ? kHoursPerTurn
                      : int(storedHours) + 1;
  hoursPicked_ = false;
  pickerView->numberOfComponents = [](ui::PickerView&) { return 2; };
  pickerView->numberOfRowsInComponent = [this](ui::PickerView&, int component) {
    return component == 0 ? hoursRows() : kWheelRows;
  };
  pickerView->titleForRow = [this](ui::PickerView&, int row, int component) {
    const int step = minuteStep();
    if (component == 0)
      return fillPattern(L("%dh"), {std::to_string(row % hoursPerTurn_)});
    return fillPattern(L("%d min"), {std::to_string((row % (60 / step)) * step)});
  };
  pickerView->didSelectRow = [this](ui::PickerView& picker, int, int component) {
    const int step = minuteStep();
    if (component == 0) hoursPicked_ = true;
    const int64_t minutes = (picker.selectedRowInComponent(1) % (60 / step)) * step;
    // Hours the wheel cannot show stay as stored until the person picks hours.
    const int64_t hours = hoursPicked_ ? picker.selectedRowInComponent(0) % hoursPerTurn_
                                       : std::max<int64_t>(0, duration) / 3600;
    duration = (minutes + hours * 60) * 60;
    tableView->reloadData();
  };
  view()->addSubview(pickerView);
  pickerView->reloadAllComponents();
  updatePickerView();

  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
}

void GoalDurationController::updatePickerView() {
  if (!pickerView) return;
  const int step = minuteStep();
  const int64_t hours = duration / 3600;
  const int64_t minutes = (duration % 3600) / 60;
  // Past the wheel's reach the hours wheel has no row for the goal: it shows none.
  pickerView->selectRow(hours < hoursPerTurn_ ? int(hours) + hoursPerTurn_ : hoursRows(), 0,
                        false);
  pickerView->selectRow(int(minutes / step + 480), 1, false);
}

void GoalDurationController::onSave() {
  if (editBlock) editBlock(goalType, duration);
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

int GoalDurationController::selectedValueIndex() const {
  auto it = std::find(periods.begin(), periods.end(), goalType);
  return it == periods.end() ? -1 : int(it - periods.begin());
}

Ref<ui::TableViewCell> GoalDurationController::cellForRowAtIndexPath(ui::TableView& table,
                                                                     ui::IndexPath path) {
  auto cell = std::make_shared<DefaultViewCell>();
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->titleLabel->text = FormatterService::sharedInstance().formatDuration(duration);
  const int index = selectedValueIndex();
  cell->detailLabel->text = index >= 0 ? values[size_t(index)] : "";
  cell->prepareForTableView(table, path);
  return cell;
}

void GoalDurationController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  auto list = std::make_shared<SelectValueViewController>();
  list->setTitle(L("Goal duration"));
  list->values = values;
  list->selectedIndex = selectedValueIndex();
  list->handlerBlock = [this](int index) {
    if (index < 0 || index >= int(periods.size())) return;
    goalType = periods[size_t(index)];
    tableView->reloadData();
  };
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}
