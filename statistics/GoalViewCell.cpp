#include "statistics/GoalViewCell.h"

#include <cmath>

#include "Classes/Service/FormatterService.h"
#include "Classes/Service/GoalService.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/UIImageResizeCategory.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

bool pad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }

ui::Color themeColor(const std::optional<ui::Color>& c) {
  return c.value_or(ui::Color::blackColor());
}

// The room kept between two texts standing side by side.
constexpr double kGap = 4;
// The time left's width at the right end of the block.
constexpr double kTimeLeftWidth = 77;

}  // namespace

GoalViewCell::GoalViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const std::optional<ui::Color> shadow = theme->logsCellLabelShadowColor;
  auto style = [&](ui::Label& label) {
    label.shadowColor = shadow;
    label.shadowOffset = ui::Size{0, 1};
    label.backgroundColor = ui::Color::clearColor();
  };

  bellImgView = std::make_shared<PixelPerfectView>(ui::Rect(10, 10, 10, 10));
  // The bell artwork is larger than its 10-point place; drawn at its own size it would reach
  // into the period line below the name.
  Ref<ui::Image> bell = changeColor(theme->imageBell(), theme->logsCellLabelColor);
  bellImgView->setImage(bell ? imageWithSize(bell, ui::Size{10, 10}) : nullptr);
  bellImgView->contentMode = ui::ContentMode::Center;
  bellImgView->autoresizingMask = kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  customContentView()->addSubview(bellImgView);

  nameLabel = std::make_shared<ui::Label>(ui::Rect(10, 4, 120, 24));
  style(*nameLabel);
  nameLabel->textColor = themeColor(theme->logsCellLabelDurationColor);
  nameLabel->font = theme->cellTextFieldLabelFont.fontWithSize(pad() ? 20 : 18);
  nameLabel->adjustsFontSizeToFitWidth = true;
  nameLabel->minimumScaleFactor = 12.0 / nameLabel->font.pointSize();
  nameLabel->autoresizingMask = kAutoresizingFlexibleWidth;
  customContentView()->addSubview(nameLabel);

  // The period line sits just below the name's line: one point lower than 21 on a phone and five
  // on a tablet, whose larger name would otherwise run into it.
  const double lineShift = pad() ? 5 : 1;
  durationLabel = std::make_shared<ui::Label>(ui::Rect(10, 21 + lineShift, 160, 18));
  style(*durationLabel);
  durationLabel->textColor = themeColor(theme->logsCellLabelColor);
  durationLabel->font = ui::Font::systemFontOfSize(pad() ? 16 : 13);
  durationLabel->textAlignment = ui::TextAlignment::Left;
  durationLabel->adjustsFontSizeToFitWidth = true;
  durationLabel->autoresizingMask = kAutoresizingFlexibleWidth;
  customContentView()->addSubview(durationLabel);

  rightView = std::make_shared<ui::View>(ui::Rect(155 - margin(), 0, 150, 44));
  rightView->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth;
  customContentView()->addSubview(rightView);

  spentLabel = std::make_shared<ui::Label>(ui::Rect(0, 16, 55, 14));
  style(*spentLabel);
  spentLabel->textColor = themeColor(theme->logsCellLabelColor);
  const double small = pad() ? 16 : 13;
  spentLabel->font = theme->ios7StyleTheme ? ui::Font::systemFontOfSize(small)
                                           : ui::Font::boldSystemFontOfSize(small);
  spentLabel->textAlignment = ui::TextAlignment::Left;
  spentLabel->adjustsFontSizeToFitWidth = true;
  spentLabel->hidden = true;
  rightView->addSubview(spentLabel);

  leftLabel = std::make_shared<ui::Label>(ui::Rect(150 - kTimeLeftWidth, 12, kTimeLeftWidth, 20));
  style(*leftLabel);
  leftLabel->textColor = themeColor(theme->logsCellLabelDurationColor);
  leftLabel->font = theme->cellTextFieldLabelFont.fontWithSize(pad() ? 20 : 18);
  leftLabel->adjustsFontSizeToFitWidth = true;
  leftLabel->minimumScaleFactor = 12.0 / leftLabel->font.pointSize();
  leftLabel->textAlignment = ui::TextAlignment::Right;
  // As the block grows with the row, the time left stays at its right end and the bar spans it.
  leftLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  rightView->addSubview(leftLabel);

  // The bar stands under the time digits, not across their lower part.
  const ui::Rect digits = leftLabel->frame();
  progressView = std::make_shared<ProgressBarView>(ui::Rect(-4, digits.maxY() + 1, 158, 10));
  progressView->outerColor = ui::Color::clearColor();
  progressView->innerColor = ui::Color::clearColor();
  progressView->emptyColor = theme->goalProgressBkgndColor.value_or(ui::Color::lightGrayColor());
  progressView->progress = 0;
  progressView->hidden = true;
  progressView->autoresizingMask = kAutoresizingFlexibleWidth;
  rightView->addSubview(progressView);

  showsReorderControl = true;
  accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  setSelected(false);

  NotificationCenter::defaultCenter().addObserver(kGoalTickNotification, this,
                                                  [this](const Notification&) { onTick(); });
}

GoalViewCell::~GoalViewCell() { NotificationCenter::defaultCenter().removeObserver(this); }

void GoalViewCell::setupWithGoal(const GoalTime& time) {
  goalTime = time;
  if (!goalTime.goal) return;
  const Goal& goal = *goalTime.goal;
  nameLabel->text = goal.name.value_or("");
  ui::Rect f = nameLabel->frame();
  f.origin.x = goal.alert ? 23 : 10;
  nameLabel->setFrame(f);
  fitLeftTexts();
  durationLabel->text = goal.durationString();
  bellImgView->hidden = !goal.alert;
  onTick();
}

void GoalViewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  placeTimeLeft();
  fitLeftTexts();
}

void GoalViewCell::placeTimeLeft() {
  // The time left keeps its width at the block's right end; where the block narrows below
  // both times (the reorder handles on a small phone), it starts a gap after the time spent and
  // its text shrinks instead of running into it.
  const double right = rightView->bounds().width();
  const double x = std::max(right - kTimeLeftWidth, spentLabel->frame().maxX() + kGap);
  const ui::Rect f = leftLabel->frame();
  const ui::Rect placed(x, f.minY(), std::max(0.0, right - x), f.height());
  if (placed != f) leftLabel->setFrame(placed);
}

void GoalViewCell::fitLeftTexts() {
  // Both sides grow with the row, the name faster than the block: left alone, a long name runs
  // under the time spent on wider rows. Each text ends a few points before what stands beside it.
  auto endAt = [](ui::Label& label, double right) {
    const ui::Rect f = label.frame();
    const double width = std::max(0.0, right - f.minX());
    if (width != f.width()) label.setFrame(ui::Rect(f.minX(), f.minY(), width, f.height()));
  };
  const double block = rightView->frame().minX();
  endAt(*nameLabel, block + spentLabel->frame().minX() - kGap);
  endAt(*durationLabel, block + progressView->frame().minX() - kGap);
}

void GoalViewCell::onTick() {
  if (!goalTime.goal) return;
  // Past the end of the goal's day, week or month the time counted so far is last period's.
  if (goalTime.isStale(Clock::now()))
    goalTime = GoalService::sharedInstance().goalTimeForGoal(goalTime.goal);
  showProgress(liveSpentTime(goalTime), *goalTime.goal, *leftLabel, *spentLabel, *progressView);
}

int64_t GoalViewCell::liveSpentTime(const GoalTime& time) {
  int64_t spent = time.spentTime;
  if (time.startDate) {
    const double elapsed = Clock::now().timeIntervalSinceDate(*time.startDate);
    if (elapsed > 0) spent += int64_t(std::trunc(elapsed));
  }
  return spent;
}

double GoalViewCell::progressRatio(int64_t spent, int64_t duration) {
  return duration != 0 ? double(spent) / double(duration) : 1.0;
}

std::optional<ui::Color> GoalViewCell::fillColor(int goalType, double ratio,
                                                 const std::optional<ui::Color>& current,
                                                 const ApplicationTheme& theme) {
  const bool reach = goalType == Goal::kReachDuration;
  const double c = reach ? 1 - ratio : ratio;
  // The band limits are the single-precision values the bar has always used.
  if (c <= 0) return reach ? theme.goalColorProgress1 : current;
  if (c <= double(0.166f)) return theme.goalColorProgress1;
  if (c <= double(0.333f)) return theme.goalColorProgress2;
  if (c <= 0.5) return theme.goalColorProgress3;
  if (c <= double(0.666f)) return theme.goalColorProgress4;
  if (c <= double(0.833f)) return theme.goalColorProgress5;
  return theme.goalColorProgress6;
}

void GoalViewCell::showProgress(int64_t spent, const Goal& goal, ui::Label& left,
                                ui::Label& spentLabel, ProgressBarView& bar) {
  left.text = FormatterService::formatDurationInSeconds(spent - goal.duration);
  spentLabel.text = FormatterService::formatDurationInSeconds(spent);
  const double ratio = progressRatio(spent, goal.duration);
  bar.progress = float(ratio);
  spentLabel.hidden = false;
  bar.hidden = false;
  std::optional<ui::Color> fill = fillColor(goal.goalType, ratio, bar.innerColor,
                                            *ApplicationTheme::currentTheme());
  if (fill) bar.innerColor = *fill;
}
