/*
 * Edits a grid indexed as hours[hour][day]. Each cell is filled from its row of the grid and
 * reports taps through didSelectDay, which writes them back, so a cell built again after scrolling
 * shows the edits. Nothing leaves the screen until onSave passes the grid to handlerBlock. The two
 * static conversions translate between this grid and its stored form and touch no screen state.
 */
#include "Classes/UI/More/Settings/SelectDayHoursController.h"

#include <cmath>

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Settings/SelectHoursCell.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"

// Reads exactly 24 rows of 7, whatever the value holds, so surplus rows or days are dropped.
// includeHours[8][0] is Monday at 8:00.
SelectDayHoursController::Grid SelectDayHoursController::gridFromValue(const Value& includeHours) {
  Grid grid(24);
  for (size_t h = 0; h < 24; ++h)
    for (size_t d = 0; d < 7; ++d) grid[h][d] = includeHours[h][d].asBool();
  return grid;
}

Value SelectDayHoursController::valueFromGrid(const Grid& grid) {
  Value::Array rows;
  for (const auto& row : grid) {
    Value::Array days;
    for (bool on : row) days.emplace_back(on);
    rows.emplace_back(std::move(days));
  }
  return Value(std::move(rows));
}

void SelectDayHoursController::viewDidLoad() {
  // Comes before the table is loaded, because the cells index hours by row without a check. An
  // owner that set no grid gets 24 rows with every day off; a longer one is cut.
  if (hours.size() != 24) hours.resize(24);
  AbstractViewController::viewDidLoad();
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  tableView->reloadData();
}

void SelectDayHoursController::viewDidLayoutSubviews() {
  AbstractViewController::viewDidLayoutSubviews();
  // The list has its final height only once it stands under the bar: 8:00 goes to the top for
  // each height it takes until a person scrolls, so the clamp at the list's end uses the right one.
  const double height = tableView->frame().height();
  // The starting values, -1 and 0, let the first real layout of an unscrolled list through. After
  // that an equal height means the work is done, and an offset other than the recorded one means
  // somebody has scrolled.
  if (height <= 0 || height == morningHeight_ || tableView->contentOffset.y != morningOffset_)
    return;
  tableView->scrollToRowAtIndexPath(ui::IndexPath{0, 8}, false);
  morningHeight_ = height;
  // Read back rather than computed: on a phone 8:00 starts 8 x 30 = 240 points below 0:00, but a
  // tall list reaches its end sooner and stops short of that.
  morningOffset_ = tableView->contentOffset.y;
}

void SelectDayHoursController::onSave() {
  // The handler runs before the screen closes; without one the edits are dropped, as with Cancel.
  if (handlerBlock) handlerBlock(hours);
  onCancel();
}

Ref<ui::TableViewCell> SelectDayHoursController::cellForRowAtIndexPath(ui::TableView&,
                                                                       ui::IndexPath indexPath) {
  auto cell = std::make_shared<SelectHoursCell>();
  cell->delegate = this;
  // The frame is set before layoutSubviews below, which derives the column width from it.
  cell->setFrame(ui::Rect(0, 0, tableView->frame().width(), SelectHoursCell::cellHeight()));
  cell->setHour(indexPath.row);
  // Filling the cell does not call the delegate, so this does not come back through didSelectDay.
  cell->setHoursState(hours[size_t(indexPath.row)]);
  cell->layoutSubviews();
  return cell;
}

double SelectDayHoursController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return SelectHoursCell::cellHeight();
}

double SelectDayHoursController::heightForHeaderInSection(ui::TableView&, int) {
  return SelectHoursCell::cellHeight();
}

Ref<ui::View> SelectDayHoursController::viewForHeaderInSection(ui::TableView&, int) {
  // Built on the first request and kept, so later requests get the same view.
  if (headerView) return headerView;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const double width = tableView->frame().width();
  const double height = SelectHoursCell::cellHeight();
  // One hour column and seven days, rounded as in SelectHoursCell::layoutSubviews so the weekdays
  // stand over their buttons. A width of 390 gives 48.75, rounded to 49, and Monday starts at 49.
  const double column = std::round(width / 8);
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  headerView = std::make_shared<ui::View>(ui::Rect(0, 0, width, height));
  headerView->backgroundColor = theme->notificationHourFillNormalColor;
  static const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (int day = 0; day < 7; ++day) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                               ui::Rect(column * (day + 1), 0, column, height));
    button->setTitle(L(kDays[day]));
    button->titleLabel()->font = ui::Font::systemFontOfSize(phone ? 14 : 18);
    button->setTitleColor(SelectHoursCell::titleColor());
    // The same style and state as an unselected weekday button of the 23:00 row.
    button->setBackgroundImage(notificationButtonImage(2, 0));
    headerView->addSubview(button);
  }
  return headerView;
}

void SelectDayHoursController::didSelectDay(int day, int hour, bool include) {
  // A report outside the grid is ignored instead of writing past a row. No reload follows a valid
  // one, since the cell has already redrawn itself.
  if (hour < 0 || hour >= int(hours.size()) || day < 0 || day >= 7) return;
  hours[size_t(hour)][size_t(day)] = include;
}
