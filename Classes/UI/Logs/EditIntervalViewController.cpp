/*
 * Edits one range through two wheels that share the bottom of the screen: a date wheel for the
 * From and To rows and an hours and minutes wheel for Duration. Both write to dateRange_, the
 * editor's own copy, after which the rows are reloaded and the selection is restored. The date
 * wheel also notes which end it changed last, and the duration wheel uses this to decide which end
 * stays put. onSave checks the range and passes it to delegateBlock, which stores it and closes
 * the editor. With selectDates set, only days are chosen and the Duration row is left out.
 */
#include "Classes/UI/Logs/EditIntervalViewController.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/EditDateController.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

namespace {

// The duration wheel seems endless because its titles repeat over 1000 rows and it starts near the
// middle. Both bases must show zero: 500 is a multiple of 100 hours, and 480 is a multiple of 60
// and so of every whole 60 / precision. 500 would not do for minutes, as 500 % 60 is 20.
constexpr int kRows = 1000;
constexpr int kHourBase = 500;
constexpr int kMinuteBase = 480;

// The format comes from a translation and must take exactly one int. A result longer than 63
// characters is cut, not overrun.
std::string formatInt(const std::string& format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format.c_str(), value);
  return buffer;
}

}  // namespace

void EditIntervalViewController::setDateRange(const Ref<DateRange>& range) {
  // The clone keeps wheel movements away from the caller's range, so leaving without Save changes
  // nothing there.
  dateRange_ = range ? range->clone() : nullptr;
}

void EditIntervalViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  // A title set before the view loads is kept.
  if (title().empty()) setTitle(L("Edit interval"));
  navigationItem().title = title();
  if (tableView->backgroundView && tableView->backgroundView->backgroundColor) {
    view()->backgroundColor = tableView->backgroundView->backgroundColor;
  }
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
}

// Runs once, at the first appearance, so selectDates has to be set before that. All pieces hang
// from the bottom edge: with a height of 568 the wheels start at 352 and the toolbar at 308.
void EditIntervalViewController::buildInputViews() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool dark = theme->isDark();
  textColor = dark ? ui::Color::whiteColor() : ui::Color::grayColor();
  backgroundColor = dark ? ui::Color::blackColor().colorWithAlphaComponent(0.6)
                         : ui::Color::whiteColor().colorWithAlphaComponent(0.8);
  const ui::Rect bounds = view()->bounds();
  const ui::Rect wheelFrame(0, bounds.height() - 216, bounds.width(), 216);

  datePicker = std::make_shared<ui::DatePicker>(wheelFrame);
  datePicker->minuteInterval = precision();
  datePicker->minimumDate = DateExtension::earliestEditableDate();
  datePicker->maximumDate = DateExtension::latestEditableDate();
  datePicker->datePickerMode =
      selectDates ? ui::DatePickerMode::Date : ui::DatePickerMode::DateAndTime;
  datePicker->backgroundColor = backgroundColor;
  datePicker->textColor = textColor;
  datePicker->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  datePicker->addTarget(ui::kValueChanged, [this](ui::Control&) { datePickerValueChanged(); });
  view()->addSubview(datePicker);

  // A missing range becomes an empty one at the present moment, so the wheel handlers can use
  // dateRange_ without a check.
  if (!dateRange_) dateRange_ = DateRange::dateRangeFrom(Date::now(), Date::now());

  toolbar = std::make_shared<ui::View>(ui::Rect(0, wheelFrame.y() - 44, bounds.width(), 44));
  toolbar->backgroundColor = backgroundColor;
  toolbar->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  nowButton = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect(0, 0, 80, 44));
  nowButton->setTitle(L("Now"));
  if (dark) nowButton->tintColor = ui::Color::whiteColor();
  nowButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onNow(); });
  toolbar->addSubview(nowButton);
  view()->addSubview(toolbar);

  pickerView = std::make_shared<ui::PickerView>(wheelFrame);
  pickerView->hidden = true;
  // Pinned to the bottom like the date wheel it takes turns with.
  pickerView->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  pickerView->showsSelectionIndicator = true;
  pickerView->backgroundColor = backgroundColor;
  // Its rows in the same colour as the date wheel's: the default black is unreadable on the
  // dark themes' background.
  pickerView->textColor = textColor;
  pickerView->numberOfComponents = [](ui::PickerView&) { return 2; };
  pickerView->numberOfRowsInComponent = [](ui::PickerView&, int) { return kRows; };
  pickerView->titleForRow = [this](ui::PickerView&, int row, int component) {
    return pickerTitle(row, component);
  };
  pickerView->didSelectRow = [this](ui::PickerView&, int row, int component) {
    pickerDidSelectRow(row, component);
  };
  view()->addSubview(pickerView);
}

void EditIntervalViewController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // The views must exist before the updates below, and the check stops a second set from being
  // added on later appearances.
  if (!datePicker) buildInputViews();
  Ref<User> user = currentUser();
  // The user's setting picks the row to start with; without a user it is From.
  previousIndexPath = user && user->timeIntervalEditField == TimeIntervalEditFieldTo ? 1 : 0;
  tableView->reloadData();
  // The selection is set after the reload, which drops it, and before updateDatePicker, which
  // reads it.
  tableView->selectRowAtIndexPath(ui::IndexPath{0, previousIndexPath});
  ui::Rect frame = tableView->frame();
  frame.size.width = view()->bounds().width();
  tableView->setFrame(frame);
  updateDatePicker();
  updatePickerView();
}

int EditIntervalViewController::selectedRow() const {
  auto selected = tableView ? tableView->indexPathForSelectedRow() : std::nullopt;
  // When no row is selected, the last used end row stands in.
  return selected ? selected->row : previousIndexPath;
}

void EditIntervalViewController::reloadKeepingSelection() {
  // Read before the reload, because reloading clears the table's selection.
  const int row = selectedRow();
  tableView->reloadData();
  tableView->selectRowAtIndexPath(ui::IndexPath{0, row});
}

int EditIntervalViewController::numberOfRowsInSection(ui::TableView&, int) {
  // Days have no hours or minutes to choose, so the Duration row and with it the duration wheel
  // are left out.
  return selectDates ? 2 : 3;
}

Ref<ui::TableViewCell> EditIntervalViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                         ui::IndexPath path) {
  auto cell = std::make_shared<DefaultViewCell>(themedIdentifierForIdentifier("Cell", table, path));
  cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  cell->setSeparatorOffset(0);
  FormatterService& formatter = FormatterService::sharedInstance();
  const Ref<DateRange>& range = dateRange_;
  auto text = [&](const std::optional<Date>& d) {
    // A missing end is shown as an empty text.
    if (!d) return std::string();
    return selectDates ? formatter.formatDate(*d) : formatter.formatDateTime(*d);
  };
  std::string fromText = range ? text(range->fromDate()) : "";
  std::string toText = range ? text(range->toDate()) : "";
  // The days of a range name their year as the row that opened them does, so the range being
  // chosen shows which year it reaches into.
  if (selectDates && range && range->fromDate() && range->toDate())
    std::tie(fromText, toText) = formatter.formatDayRange(*range->fromDate(), *range->toDate());
  switch (path.row) {
    case 0:
      cell->titleLabel->text = L("From");
      cell->detailLabel->text = fromText;
      break;
    case 1:
      cell->titleLabel->text = L("To");
      cell->detailLabel->text = toText;
      break;
    default:
      cell->titleLabel->text = L("Duration");
      cell->detailLabel->text = formatter.formatDuration(range ? range->duration() : 0);
      break;
  }
  cell->prepareForTableView(table, path);
  return cell;
}

void EditIntervalViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.row <= 1) {
    // Both end rows use the same wheel, so it is moved to the date of the row just tapped.
    updateDatePicker();
    if (datePicker->hidden) {
      datePicker->hidden = false;
      pickerView->hidden = true;
    }
  } else {
    pickerView->hidden = false;
    datePicker->hidden = true;
  }
  // The Now button sets a date, so its toolbar is visible exactly when the duration wheel is not.
  toolbar->hidden = !pickerView->hidden;
  nowButton->enabled = path.row != 2;
  // Duration is not recorded here. While it is selected, this still tells which end was chosen
  // last, which pickerDidSelectRow needs.
  if (path.row <= 1) previousIndexPath = path.row;
}

void EditIntervalViewController::updateDatePicker() {
  if (!datePicker || !dateRange_) return;
  const int row = selectedRow();
  // Any row other than To shows the start. A missing date moves the wheel to the present moment
  // without changing the range.
  const std::optional<Date>& d = row == 1 ? dateRange_->toDate() : dateRange_->fromDate();
  datePicker->setDate(d.value_or(Date::now()), true);
}

void EditIntervalViewController::datePickerValueChanged() {
  const Date picked = datePicker->date;
  // Compared before the range is written, or old and new would always be equal. Both flags are set
  // anew each time and at most one is true, so they describe the latest wheel change alone.
  changedFromDate = previousIndexPath == 0 && dateRange_->fromDate() != picked;
  changedToDate = previousIndexPath == 1 && dateRange_->toDate() != picked;
  const int row = selectedRow();
  if (row == 0) dateRange_->setFromDate(picked);
  if (row == 1) dateRange_->setToDate(picked);
  reloadKeepingSelection();
  // Moving an end changes the length, so the hidden duration wheel follows.
  updatePickerView();
}

void EditIntervalViewController::onNow() {
  const int row = selectedRow();
  const Date now = Date::now();
  if (row == 0) dateRange_->setFromDate(now);
  if (row == 1) dateRange_->setToDate(now);
  reloadKeepingSelection();
  datePicker->setDate(now, true);
  updatePickerView();
}

std::string EditIntervalViewController::pickerTitle(int row, int component) {
  const int p = precision();
  if (component == 0) return formatInt(L("%dh"), row % 100);
  // With a precision of 5 the minutes repeat every 12 rows: row 487 gives 487 % 12 = 7, so 35
  // minutes. Hours repeat every 100 rows, and row 512 reads 12.
  return formatInt(L("%d min"), (row % (60 / p)) * p);
}

void EditIntervalViewController::updatePickerView() {
  // With an end missing there is no length, and the wheel stays where it is.
  if (!pickerView || !dateRange_ || !dateRange_->fromDate() || !dateRange_->toDate()) return;
  const Calendar& calendar = FormatterService::sharedInstance().currentCalendar();
  const DateComponents diff =
      calendar.components(CalendarUnitHour | CalendarUnitMinute | CalendarUnitSecond,
                          *dateRange_->fromDate(), *dateRange_->toDate());
  const long hours = diff.hour.value_or(0), minutes = diff.minute.value_or(0);
  // A start after the end gives negative parts, which the wheel cannot show, so it goes to zero.
  // The range itself is left alone.
  if (hours < 0 || minutes < 0) {
    pickerView->selectRow(kHourBase, 0);
    pickerView->selectRow(kMinuteBase, 1);
  } else {
    pickerView->selectRow(kHourBase + int(hours), 0);
    // Minutes are rounded down to a step: 2 h 37 min with a precision of 5 selects rows 502 and
    // 487, shown as 2 h 35 min. The range keeps its 37 minutes until the duration wheel is turned.
    pickerView->selectRow(kMinuteBase + int(minutes) / precision(), 1);
  }
}

// Reads both columns whichever one moved, using the same remainders as pickerTitle, so the result
// equals the titles shown.
void EditIntervalViewController::pickerDidSelectRow(int, int) {
  const int p = precision();
  const int hours = pickerView->selectedRowInComponent(0) % 100;
  const int minutes = (pickerView->selectedRowInComponent(1) % (60 / p)) * p;
  const Calendar& calendar = FormatterService::sharedInstance().currentCalendar();
  auto shifted = [&](Date date, int sign) {
    DateComponents c;
    c.hour = sign * hours;
    c.minute = sign * minutes;
    return calendar.dateByAddingComponents(c, date);
  };
  const Date from = dateRange_->fromDate().value_or(Date::now());
  const Date to = dateRange_->toDate().value_or(from);
  // The end last changed with the date wheel stays; failing that, the end of the last row.
  bool keepTo;
  if (previousIndexPath == 1) {
    // If From was set to 9:00 with the wheel and To was then tapped but not moved, From stays, and
    // 2 h 30 min puts To at 11:30. With no change by the wheel, To stays because its row was the
    // last one.
    keepTo = changedToDate || !changedFromDate;
  } else {
    // With From as the last row, To stays only if it was the end the wheel changed last.
    keepTo = !(changedFromDate || !changedToDate);
  }
  if (keepTo) {
    dateRange_->setFromDate(shifted(to, -1));
  } else {
    dateRange_->setToDate(shifted(from, 1));
  }
  reloadKeepingSelection();
}

void EditIntervalViewController::onSave() {
  if (!dateRange_) return;
  const Date from = dateRange_->fromDate().value_or(Date::now());
  // A missing end takes the start's value. This makes an empty range, refused when times count and
  // accepted as one day when only days do.
  const Date to = dateRange_->toDate().value_or(from);
  bool valid;
  if (selectDates) {
    // Only the days count here; the hidden times must not refuse a one-day range.
    valid = DateExtension::dayStart(from) <= DateExtension::dayStart(to);
  } else {
    const DateComponents diff = FormatterService::sharedInstance().currentCalendar().components(
        CalendarUnitHour | CalendarUnitMinute | CalendarUnitSecond, from, to);
    // One positive part is enough: a single second passes. Equal ends give all zeros, and 10:00 to
    // 9:30 gives -30 minutes, so both are refused.
    valid = !(diff.hour.value_or(0) <= 0 && diff.minute.value_or(0) <= 0 &&
              diff.second.value_or(0) < 1);
  }
  if (!valid) {
    showAlertView(errorWithDomain(kErrorDomain, kErrorNegativeDuration, L("Save error"),
                                  L("Negative duration")));
    return;
  }
  // The date wheels offer only the editable dates, but the duration wheel moves one end from the
  // other and a stored interval may lie beyond them: nothing outside is stored from here.
  if (!selectDates) {
    // The earlier end is tested first, and the first refusal found supplies the message.
    auto refusal = EditDateController::refusalOfDate(std::min(from, to));
    if (!refusal) refusal = EditDateController::refusalOfDate(std::max(from, to));
    if (refusal) {
      showAlertView(
          errorWithDomain(kErrorDomain, kErrorOutsideEditableDates, L("Save error"), *refusal));
      return;
    }
  }
  // With no receiver nothing is stored and the editor stays open.
  if (!delegateBlock) return;
  // Storing the range may close this editor (a history that loses its last interval pops to
  // its root): the editor and the block stay alive until the block has returned.
  Ref<ui::ViewController> keep = self();
  const auto block = delegateBlock;
  // Passes the working range itself, not a copy, so a receiver that keeps it should clone it.
  // Closing the editor is also left to the block.
  block(dateRange_);
}
