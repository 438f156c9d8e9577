/*
 * Shows when a running interval began and how long it has run. The constructor places three labels
 * and subscribes to the editor's tick; setupWithDate stores the start and fills the date and time,
 * and each tick then rewrites only the timer. Until a start is set, ticks leave the timer empty.
 */
#include "Classes/UI/Logs/RunningIntervalViewCell.h"

#include <algorithm>

#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

RunningIntervalViewCell::RunningIntervalViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  const ui::Color color = theme->activityCurrentCellNameColor.value_or(ui::Color::blackColor());
  fromDateLabel = cellLabelWithFrame(ui::Rect(12, 4, 90, 15), color);
  fromDateLabel->font = ui::Font::systemFontOfSize(phone ? 9 : 14);
  fromTimeLabel = cellLabelWithFrame(ui::Rect(12, phone ? 17 : 20, 90, 20), color);
  fromTimeLabel->font = ui::Font::systemFontOfSize(phone ? 15 : 19);
  const double w = customContentView()->bounds().width();
  // The timer is placed from the right edge: with a content width of 320 it starts at 220 in the
  // iOS 7 style and at 230 otherwise. The flexible left margin keeps that distance when the cell
  // widens.
  timerLabel =
      cellLabelWithFrame(ui::Rect(w - 90 - (theme->ios7StyleTheme ? 10 : 0), 12, 90, 20), color);
  timerLabel->textAlignment = ui::TextAlignment::Right;
  timerLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  timerLabel->font = theme->ios7StyleTheme ? ui::Font::systemFontOfSize(phone ? 17 : 20)
                                           : ui::Font("HelveticaNeue-Bold", phone ? 17 : 20, true);
  for (const auto& label : {fromDateLabel, fromTimeLabel, timerLabel}) {
    customContentView()->addSubview(label);
  }
  // The callback captures a bare this, so the subscription must not outlive the cell; the
  // destructor ends it.
  NotificationCenter::defaultCenter().addObserver(
      kEditTimerTickNotification, this, [this](const Notification&) { updateTimerLabel(); });
}

RunningIntervalViewCell::~RunningIntervalViewCell() {
  NotificationCenter::defaultCenter().removeObserver(this);
}

void RunningIntervalViewCell::setupWithDate(const std::optional<Date>& date) {
  // Must be stored before updateTimerLabel runs, which reads the field and not the argument.
  startDate = date;
  FormatterService& formatter = FormatterService::sharedInstance();
  fromDateLabel->text = date ? formatter.formatDate(*date) : "";
  fromTimeLabel->text = date ? formatter.formatTime(*date) : "";
  updateTimerLabel();
}

// The elapsed time is worked out afresh from the clock on each call, so a missed or late tick
// leaves no lasting error.
void RunningIntervalViewCell::updateTimerLabel() {
  // A start still to come has counted nothing yet: the row reads 0 until then, as the Activities
  // row does, instead of the wait as a negative time.
  timerLabel->text = startDate ? FormatterService::formatDurationInSecondsFrom(
                                     *startDate, std::max(Date::now(), *startDate))
                               : "";
}
