/*
 * Offers a segmented choice of period inside a table row that cannot itself be highlighted. The
 * constructor sizes and centres the control by theme and device, and setupWithInterval marks the
 * segment that fits a given interval. No action is attached here, so whoever uses the cell listens
 * to the control itself.
 */
#include "Classes/UI/Logs/SelectIntervalTypeViewCell.h"

#include <cmath>

#include "Classes/Model/DayInterval.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/Model/YearInterval.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

SelectIntervalTypeViewCell::SelectIntervalTypeViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  intervalTypesControl = std::make_shared<ui::SegmentedControl>(
      std::vector<std::string>{L("Today"), L("Day"), L("Week"), L("Month"), L("Year")});
  if (theme->ios7StyleTheme) {
    // The theme's own segment tint wins, with the navigation bar colour as the fallback.
    contentView()->tintColor =
        theme->segmCtrlTintColor ? theme->segmCtrlTintColor : theme->navigationBarColor;
  }
  double inset = theme->cellMargin;
  // A margin set by the theme is used as it is; the defaults of 10 and 20 apply only to an iOS 7
  // style theme whose margin is zero.
  if (inset == 0 && theme->ios7StyleTheme) inset = phone ? 10 : 20;
  const double height = phone ? 29 : 44;
  const double width = customContentView()->bounds().width() - 2 * inset;
  const ui::Rect content = contentView()->bounds();
  // Rounding keeps the frame on whole points. On a phone with both content areas 320 wide, a row
  // 44 high and an inset of 10, the frame is 300 by 29 at (10, 7).
  intervalTypesControl->setFrame(ui::Rect(std::floor((content.width() - width) / 2),
                                          std::floor((content.height() - height) / 2),
                                          std::ceil(width), height));
  intervalTypesControl->autoresizingMask = kAutoresizingFlexibleWidth |
                                           kAutoresizingFlexibleTopMargin |
                                           kAutoresizingFlexibleBottomMargin;
  contentView()->addSubview(intervalTypesControl);
  if (separatorView()) separatorView()->hidden = true;
}

// The interval's class decides the segment. A day interval marks "Day", even for the current day,
// as "Today" has no case here. Null or another kind of interval leaves the selection unchanged.
void SelectIntervalTypeViewCell::setupWithInterval(const Ref<Interval>& interval) {
  if (!interval) return;
  if (dynamic_cast<DayInterval*>(interval.get())) {
    intervalTypesControl->selectedSegmentIndex = IntervalTypeSegmentDay;
  } else if (dynamic_cast<WeekInterval*>(interval.get())) {
    intervalTypesControl->selectedSegmentIndex = IntervalTypeSegmentWeek;
  } else if (dynamic_cast<MonthInterval*>(interval.get())) {
    intervalTypesControl->selectedSegmentIndex = IntervalTypeSegmentMonth;
  } else if (dynamic_cast<YearInterval*>(interval.get())) {
    intervalTypesControl->selectedSegmentIndex = IntervalTypeSegmentYear;
  }
}
