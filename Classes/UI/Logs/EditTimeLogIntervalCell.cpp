/*
 * Creates six labels once per cell, then fills them from one interval each time the cell is set
 * up. The widths of the filled texts decide the layout, so the labels are placed last: the start
 * time stays at its x, and the dash and the end follow it. The start date and the duration keep
 * the frames they were made with.
 */
#include "Classes/UI/Logs/EditTimeLogIntervalCell.h"

#include <algorithm>

#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

EditTimeLogIntervalCell::EditTimeLogIntervalCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  const ui::Color color = theme->activityCurrentCellNameColor.value_or(ui::Color::blackColor());
  const ui::Font small = ui::Font::systemFontOfSize(phone ? 9 : 14);
  const ui::Font large = ui::Font::systemFontOfSize(phone ? 15 : 19);
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  fromDateLabel = cellLabelWithFrame(ui::Rect(12, 4, 65, 15), color);
  fromDateLabel->font = small;
  toDateLabel = cellLabelWithFrame(ui::Rect(70, 4, 65, 15), color);
  toDateLabel->font = small;
  fromTimeLabel = cellLabelWithFrame(ui::Rect(12, 17, 65, 20), color);
  fromTimeLabel->font = large;
  toTimeLabel = cellLabelWithFrame(ui::Rect(70, 17, 65, 20), color);
  toTimeLabel->font = large;
  dashLabel = cellLabelWithFrame(ui::Rect(70, 17, 10, 20), "—", color);
  dashLabel->font = large;
  const double w = customContentView()->bounds().width();
  durationLabel =
      cellLabelWithFrame(ui::Rect(w - 80 - (theme->ios7StyleTheme ? 10 : 0), 12, 80, 20), color);
  durationLabel->textAlignment = ui::TextAlignment::Right;
  durationLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  durationLabel->font = ui::Font::systemFontOfSize(phone ? 17 : 20);
  for (const auto& label :
       {fromDateLabel, toDateLabel, fromTimeLabel, toTimeLabel, dashLabel, durationLabel}) {
    customContentView()->addSubview(label);
  }
}

// Without an interval or a range both ends are a default Date and the duration is 0. A range
// without an end shows its start twice.
void EditTimeLogIntervalCell::setupWithInterval(const Ref<TimeInterval>& interval) {
  FormatterService& formatter = FormatterService::sharedInstance();
  const Ref<DateRange> range = interval ? interval->range : nullptr;
  const Date from = range && range->fromDate() ? *range->fromDate() : Date();
  const Date to = range && range->toDate() ? *range->toDate() : from;
  fromDateLabel->text = formatter.formatDate(from);
  fromTimeLabel->text = formatter.formatTime(from);
  // The blank end date also tells adjustLabelsFrames to use the layout without a second date.
  toDateLabel->text = range && range->isOneDay() ? "" : formatter.formatDate(to);
  toTimeLabel->text = formatter.formatTime(to);
  durationLabel->text = formatter.formatDuration(range ? range->duration() : 0);
  adjustLabelsFrames();
}

void EditTimeLogIntervalCell::adjustLabelsFrames() {
  auto width = [](const ui::Label& l) { return l.font.widthOfText(l.text); };
  const double x0 = fromTimeLabel->frame().x();
  const double wFromTime = width(*fromTimeLabel), wDash = width(*dashLabel);
  const double wFromDate = width(*fromDateLabel);
  // A height of 0 keeps the label's present height.
  auto place = [](ui::Label& l, double x, double w, double h) {
    ui::Rect f = l.frame();
    f.origin.x = x;
    f.size.width = w;
    if (h > 0) f.size.height = h;
    l.setFrame(f);
  };
  place(*fromTimeLabel, x0, wFromTime + 3, 0);
  double dashX = x0 + wFromTime + 3;
  double toX = x0 + wFromTime + 3 + wDash + 3;
  // The start date needs room only when it is wider than the time and an end date stands beside
  // it. With x0 12, time 40, date 50 and dash 15, the end moves from 73 to 77 and the dash from 55
  // to 56.75.
  if (wFromDate > wFromTime && !toDateLabel->text.empty()) {
    toX = x0 + wFromDate + wDash;
    dashX = wFromDate + wDash / 2 - 0.75;
  }
  place(*dashLabel, dashX, wDash + 3, 0);
  place(*toTimeLabel, toX, width(*toTimeLabel), dashLabel->frame().height());
  place(*toDateLabel, toX, std::max(width(*toDateLabel), 1.0), 0);
}
