/*
 * Shows one hour of the grid from its own copy of the seven day flags. A tap changes the copy,
 * applyState carries it to the buttons' selected flags, and then the delegate hears the new
 * values; the setters update the cell without reporting. setHour chooses the title and the button
 * images, while layoutSubviews places the eight columns.
 */
#include "Classes/UI/More/Settings/SelectHoursCell.h"

#include <cmath>

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"

namespace {
bool isPhone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }
// The two styles are bits that setHour combines, so the Sunday button at 23:00 gets 1 | 2 = 3.
constexpr int kLastColumnStyle = 1;  // the Sunday column
constexpr int kLastRowStyle = 2;     // the 23:00 row
constexpr unsigned kStateNormal = 0;
constexpr unsigned kStateSelected = 4;
}  // namespace

SelectHoursCell::SelectHoursCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  clipsToBounds = true;
  hourButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
  hourButton->titleLabel()->font = ui::Font::systemFontOfSize(isPhone() ? 12 : 16);
  const ui::Color labelColor = titleColor();
  for (auto state :
       {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
    hourButton->setTitleColor(labelColor, state);
  hourButton->backgroundColor = theme->notificationHourFillNormalColor;
  hourButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { hourTapped(); });
  contentView()->addSubview(hourButton);
  for (int day = 0; day < 7; ++day) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // Each closure keeps its own copy of day, so a button reports the weekday it was made for.
    button->addTarget(ui::kTouchUpInside, [this, day](ui::Control&) { dayTapped(day); });
    contentView()->addSubview(button);
    hourButtons.push_back(button);
  }
  // Comes after the loop, because setHour indexes all seven day buttons.
  setHour(0);
}

ui::Color SelectHoursCell::titleColor() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  return ui::Color::readableInk(theme->logsCellCategoryNameColor.value_or(ui::Color::blackColor()),
                                theme->notificationHourFillNormalColor.value_or(ui::Color::whiteColor()));
}

double SelectHoursCell::cellHeight() { return isPhone() ? 30 : 55; }

std::vector<std::string> SelectHoursCell::hourTitles() {
  Ref<User> user = UserService::sharedInstance().user();
  // Without a user the titles fall back to the 12-hour form.
  const bool h24 = user && user->timeFormat == TimeFormat24Hour;
  std::vector<std::string> titles;
  for (int h = 0; h < 24; ++h) {
    if (h24) {
      titles.push_back(std::to_string(h) + ":00");
    } else {
      // Hours 0 and 12 both leave remainder 0 and are written as 12: 0 gives "12 am", 12 gives "12
      // pm" and 13 gives "1 pm".
      const int twelve = h % 12 == 0 ? 12 : h % 12;
      titles.push_back(std::to_string(twelve) + (h < 12 ? " am" : " pm"));
    }
  }
  return titles;
}

void SelectHoursCell::setHour(int hour) {
  hour_ = hour;
  const auto titles = hourTitles();
  // An hour outside 0 to 23 has no title, so the button keeps the one it had.
  if (hour >= 0 && hour < 24) hourButton->setTitle(titles[size_t(hour)]);
  for (int day = 0; day < 7; ++day) {
    const int style = (day == 6 ? kLastColumnStyle : 0) | (hour == 23 ? kLastRowStyle : 0);
    Ref<ui::Image> normal = notificationButtonImage(style, kStateNormal);
    hourButtons[size_t(day)]->setBackgroundImage(normal, ui::ControlState::Normal);
    // The pressed state shares the normal image, so an unselected button changes only once the tap
    // has toggled it.
    hourButtons[size_t(day)]->setBackgroundImage(normal, ui::ControlState::Highlighted);
    hourButtons[size_t(day)]->setBackgroundImage(notificationButtonImage(style, kStateSelected),
                                                 ui::ControlState::Selected);
  }
}

void SelectHoursCell::setHoursState(const std::array<bool, 7>& state) {
  hoursState_ = state;
  applyState();
}

void SelectHoursCell::applyState() {
  for (int day = 0; day < 7; ++day) hourButtons[size_t(day)]->selected = hoursState_[size_t(day)];
}

void SelectHoursCell::dayTapped(int day) {
  hoursState_[size_t(day)] = !hoursState_[size_t(day)];
  applyState();
  // Told last, so the delegate receives the new value and hoursState() already agrees with it.
  if (delegate) delegate->didSelectDay(day, hour_, hoursState_[size_t(day)]);
}

void SelectHoursCell::hourTapped() {
  // With only Monday on, allOn ends false and the tap turns all seven on; the next tap finds allOn
  // true and turns them all off.
  bool allOn = true;
  for (bool on : hoursState_) allOn = allOn && on;
  hoursState_.fill(!allOn);
  applyState();
  // Sends seven reports, one for each day, including days whose value did not change.
  if (delegate)
    for (int day = 0; day < 7; ++day) delegate->didSelectDay(day, hour_, !allOn);
}

void SelectHoursCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // Rounded to whole points, so the columns may not fill the width exactly: 375 / 8 = 46.875
  // becomes 47, and Sunday ends at 376. The cell clips what passes its edge.
  const double column = std::round(bounds.width() / 8);
  hourButton->setFrame(ui::Rect(0, 0, column, bounds.height()));
  for (int day = 0; day < 7; ++day)
    hourButtons[size_t(day)]->setFrame(ui::Rect(column * (day + 1), 0, column, bounds.height()));
}
