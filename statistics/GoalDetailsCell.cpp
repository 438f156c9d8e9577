/*
 * Shows one goal's progress and keeps it current without help from its table. Set-up fetches the
 * goal's time from the goal service and draws it; after that each tick notification redraws from
 * the kept value, which is fetched again once it has gone stale. The drawing itself is shared with
 * the goal list's cell through its static helpers.
 */
#include "statistics/GoalDetailsCell.h"

#include "Classes/Service/GoalService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/Screen.h"
#include "statistics/GoalViewCell.h"
#include "theme/ApplicationTheme.h"

GoalDetailsCell::GoalDetailsCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool pad = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
  const double w = customContentView()->frame().width();
  spentLabel = std::make_shared<ui::Label>(ui::Rect(15, 14, 50, 14));
  spentLabel->textColor = theme->logsCellLabelColor.value_or(ui::Color::blackColor());
  spentLabel->font = theme->ios7StyleTheme ? ui::Font::systemFontOfSize(pad ? 16 : 13)
                                           : ui::Font::boldSystemFontOfSize(pad ? 16 : 13);
  spentLabel->adjustsFontSizeToFitWidth = true;
  spentLabel->hidden = true;
  // The label's right edge stays 20 points inside the content: at a width of 320 it spans 200 to
  // 300. The flexible width keeps that margin when the row is resized.
  leftLabel = std::make_shared<ui::Label>(ui::Rect(200, 10, w - 220, 20));
  leftLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  leftLabel->font = theme->cellTextFieldLabelFont.fontWithSize(pad ? 20 : 18);
  leftLabel->adjustsFontSizeToFitWidth = true;
  // The scale is relative to the font, so the text never shrinks below 12 points: 12 / 18 is about
  // 0.67, and 12 / 20 is 0.6 on the pad.
  leftLabel->minimumScaleFactor = 12.0 / leftLabel->font.pointSize();
  leftLabel->textAlignment = ui::TextAlignment::Right;
  leftLabel->autoresizingMask = kAutoresizingFlexibleWidth;
  for (const auto& label : {spentLabel, leftLabel}) {
    label->shadowColor = theme->logsCellLabelShadowColor;
    label->shadowOffset = ui::Size{0, 1};
    label->backgroundColor = ui::Color::clearColor();
    customContentView()->addSubview(label);
  }
  progressView = std::make_shared<ProgressBarView>(ui::Rect(10, 28, w - 20, 14));
  progressView->emptyColor = theme->goalProgressBkgndColor.value_or(ui::Color::lightGrayColor());
  progressView->autoresizingMask = kAutoresizingFlexibleWidth;
  customContentView()->addSubview(progressView);
  NotificationCenter::defaultCenter().addObserver(kGoalTickNotification, this,
                                                  [this](const Notification&) { onTick(); });
}

// The observer's block captures this cell, so it must be removed before the cell goes, or the next
// tick would call into a destroyed object.
GoalDetailsCell::~GoalDetailsCell() { NotificationCenter::defaultCenter().removeObserver(this); }

void GoalDetailsCell::setupWithGoal(const Ref<Goal>& g) {
  goal = g;
  if (!goal) return;
  goalTime = GoalService::sharedInstance().goalTimeForGoal(goal);
  onTick();
}

void GoalDetailsCell::onTick() {
  if (!goal) return;
  // The stored time is reused between ticks, so the service is not asked every second; it is asked
  // again only when the clock has passed what the value covers.
  if (goalTime.isStale(Clock::now())) goalTime = GoalService::sharedInstance().goalTimeForGoal(goal);
  GoalViewCell::showProgress(GoalViewCell::liveSpentTime(goalTime), *goal, *leftLabel,
                             *spentLabel, *progressView);
}
