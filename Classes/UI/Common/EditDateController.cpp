/*
 * Lets the user pick one date, which a table row shows and a picker changes. The member `date` is
 * the shared state: it seeds the picker, picker changes and presses of Now write it back, and a
 * table reload redraws the row from it. Save checks the editable range, then asks about a future
 * date, and only then passes the date to the block and pops the screen. `date` has to be set
 * before the view first appears, since the picker is built and seeded then.
 */
#include "Classes/UI/Common/EditDateController.h"

#include "Classes/Model/DateExtension.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"

namespace {
constexpr double kPickerHeight = 216;
constexpr double kToolbarHeight = 44;
}  // namespace

// The picker is a shared object and its target captures a bare `this`, so the target is removed
// before the controller goes away.
EditDateController::~EditDateController() {
  if (datePicker) datePicker->removeAllTargets();
}

void EditDateController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  view()->backgroundColor = theme->tableBackgroundColor;
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
}

Ref<ui::TableViewCell> EditDateController::cellForRowAtIndexPath(ui::TableView& table,
                                                                 ui::IndexPath indexPath) {
  auto cell = std::make_shared<DefaultViewCell>();
  cell->titleLabel->text = L("From");
  cell->detailLabel->text = FormatterService::sharedInstance().formatDateTime(date);
  cell->setSeparatorOffset(cell->titleLabel->frame().x());
  cell->prepareForTableView(table, indexPath);
  return cell;
}

void EditDateController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  if (datePicker) return;  // built once; later appearances keep it
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  ui::Rect b = view()->bounds();

  // The frames work up from the bottom edge: in a view 568 high the picker starts at 568 - 216 =
  // 352, and the toolbar at 352 - 44 = 308.
  datePicker = std::make_shared<ui::DatePicker>(
      ui::Rect(0, b.height() - kPickerHeight, b.width(), kPickerHeight));
  datePicker->minuteInterval = precision();
  datePicker->addTarget(ui::kValueChanged, [this](ui::Control&) { datePickerChanged(); });
  datePicker->setDate(date);
  datePicker->minimumDate = DateExtension::earliestEditableDate();
  datePicker->maximumDate = DateExtension::latestEditableDate();
  datePicker->datePickerMode = ui::DatePickerMode::DateAndTime;
  datePicker->backgroundColor = ui::Color::whiteColor();
  // The view is still screen-sized here; the navigation bar shortens it afterwards, and rotation
  // and the keyboard change it again. The masks keep the wheel on the bottom edge through all of it.
  datePicker->autoresizingMask = ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin;
  view()->addSubview(datePicker);

  const bool dark = theme->isDark();
  pickerTextColor = dark ? ui::Color::whiteColor() : ui::Color::grayColor();
  barColor = dark ? ui::Color::blackColor().colorWithAlphaComponent(0.6)
                  : ui::Color::whiteColor().colorWithAlphaComponent(0.8);

  toolbar = std::make_shared<ui::View>(
      ui::Rect(0, datePicker->frame().y() - kToolbarHeight, b.width(), kToolbarHeight));
  toolbar->backgroundColor = barColor;
  toolbar->autoresizingMask = ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin;
  auto now = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect(8, 7, 60, 30));
  now->setTitle(L("Now"));
  if (dark) now->setTitleColor(ui::Color::whiteColor());
  now->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onNow(); });
  toolbar->addSubview(now);
  nowItem = ui::BarButtonItem::withCustomView(now);
  nowItem->style = ui::BarButtonItemStyle::Bordered;
  if (dark) nowItem->tintColor = ui::Color::whiteColor();
  view()->addSubview(toolbar);

  datePicker->backgroundColor = barColor;
  datePicker->textColor = pickerTextColor;
}

void EditDateController::datePickerChanged() {
  date = datePicker->date;
  tableView->reloadData();
}

// The date is read back from the picker instead of taken from the clock, so the row and the saved
// value are what the picker holds, even if it adjusted the time it was given.
void EditDateController::onNow() {
  datePicker->setDate(Clock::now());
  date = datePicker->date;
  tableView->reloadData();
}

// The block runs before the pop, so its receiver has the date when the editor starts to leave. The
// pop comes last, and no member is read after it. Without a block or a navigation controller that
// step is skipped.
void EditDateController::deliver() {
  if (selectDateBlock) selectDateBlock(date);
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Both ends of the range are allowed: a date equal to the earliest or the latest one gives no
// message.
std::optional<std::string> EditDateController::refusalOfDate(Date date) {
  const bool early = date < DateExtension::earliestEditableDate();
  if (!early && date <= DateExtension::latestEditableDate()) return std::nullopt;
  const Date bound =
      early ? DateExtension::earliestEditableDate() : DateExtension::latestEditableDate();
  const FormatterService& formatter = FormatterService::sharedInstance();
  std::string text =
      L(early ? "Dates before %@ cannot be saved" : "Dates after %@ cannot be saved");
  // A translation without the placeholder is returned as it stands.
  if (size_t at = text.find("%@"); at != std::string::npos)
    text.replace(at, 2, formatter.formatDateWithYear(bound) + " " + formatter.formatTime(bound));
  return text;
}

// The range check comes first, so a date past the last editable one is refused outright and not
// offered for confirmation.
void EditDateController::onSave() {
  // Only a start that came in from the data can lie beyond what the wheels reach.
  if (auto refusal = refusalOfDate(date)) {
    showAlertView(
        errorWithDomain(kErrorDomain, kErrorOutsideEditableDates, L("Save error"), *refusal));
    return;
  }
  // A date equal to the current time does not count as future. The return below matters: the alert
  // is only shown here, and delivery waits for its Save action.
  if (date > Clock::now()) {
    auto alert = ui::AlertController::alertControllerWithTitle(
        L("Warning"), L("You've selected the date from future. Are you sure?"),
        ui::AlertControllerStyle::Alert);
    alert->addAction(
        ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
    alert->addAction(ui::AlertAction::actionWithTitle(L("Save"), ui::AlertActionStyle::Default,
                                                      [this](ui::AlertAction&) { deliver(); }));
    presentViewController(alert, true);
    return;
  }
  deliver();
}
