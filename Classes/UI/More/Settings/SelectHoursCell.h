// One hour of the reminder grid: the hour's label button, then seven day buttons (Monday first)
// that are selected when reminders may fire at that hour on that day. Tapping a day toggles it;
// tapping the hour turns all seven on, or all off when all were on. Every change is reported to
// the delegate, which must outlive the cell. Main thread only.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Classes/UI/More/Settings/SelectHoursCellDelegate.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/TableViewCell.h"

class SelectHoursCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SelectHourCell";
  explicit SelectHoursCell(const std::string& reuseIdentifier = kReuseIdentifier);
  std::string kind() const override { return "SelectHoursCell"; }

  // 30 points on a phone, 55 elsewhere.
  static double cellHeight();
  // The grid's titles: the theme's name colour, unless it would vanish into the hours' fill
  // (Old Black gives both white), then black or white, whichever reads.
  static ui::Color titleColor();
  // "0:00" ... "23:00" with the 24-hour time format, else "12 am" ... "11 pm".
  static std::vector<std::string> hourTitles();

  int hour() const { return hour_; }
  void setHour(int hour);
  const std::array<bool, 7>& hoursState() const { return hoursState_; }
  void setHoursState(const std::array<bool, 7>& state);

  Ref<ui::Button> hourButton;
  std::vector<Ref<ui::Button>> hourButtons;  // Monday ... Sunday
  SelectHoursCellDelegate* delegate = nullptr;

  void layoutSubviews() override;

 private:
  void dayTapped(int day);
  void hourTapped();
  void applyState();

  int hour_ = 0;
  std::array<bool, 7> hoursState_{};
};
