/*
 * Draws one row for a current activity and keeps its timers moving. The constructor builds the
 * views and subscribes to notifications; setupWithTimeLog then binds a log, derives a planned
 * finish or a time left from its plan or goals, and draws. Each timer tick redraws from those
 * stored values and derives them again once a goal period has ended. Presses are passed to the
 * delegate, which does the actual change. CurrentGoalTimes lets several rows share one computation
 * of the goal figures.
 */
#include "Classes/UI/Activity/CurrentActivityItem.h"

#include <algorithm>
#include <vector>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/Goal.h"
#include "Classes/Model/Plan.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Activity/RectIntegral.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

// The edit button covers this strip and the name, comment and large timer start at its right edge,
// so a change here moves them together.
constexpr double kIconAreaWidth = 53;

ui::Color orBlack(const std::optional<ui::Color>& c) { return c.value_or(ui::Color::blackColor()); }

// Puts the view's vertical centre on `y`, keeping its x and size.
void centreVertically(ui::View& v, double y) {
  // The result is not rounded: a label 19 high centred on 11 gets its top at 1.5.
  ui::Rect f = v.frame();
  v.setFrame(ui::Rect(f.x(), y - f.height() / 2, f.width(), f.height()));
}

Ref<ui::Label> makeLabel(ui::Rect frame, double fontSize, const ui::Color& color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->font = ui::Font::systemFontOfSize(fontSize);
  label->textColor = color;
  label->backgroundColor = ui::Color::clearColor();
  return label;
}

// A plain custom button showing the image for normal and highlighted touches, at the image's size
// (a small square when the theme has no artwork).
Ref<ui::Button> imageButton(const Ref<ui::Image>& image) {
  auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
  button->setBackgroundImage(image, ui::ControlState::Normal);
  button->setBackgroundImage(image, ui::ControlState::Highlighted);
  return button;
}

// The fallback keeps the button large enough to press and gives the x arithmetic in the
// constructor a width to work with when there is no image.
ui::Size imageSize(const Ref<ui::Image>& image) { return image ? image->size() : ui::Size{30, 30}; }

// A log without a plan gets a fresh default one, so callers can read it without a null test. The
// substitute is not stored in the log, so changes to it would be lost.
Ref<Plan> planOf(const TimeLog& log) { return log.plan ? log.plan : std::make_shared<Plan>(); }

}  // namespace

// Frames are computed once from the content view's size at this moment; the autoresizing masks
// carry them over to other row sizes. Nothing here reads a log, so the row has no content until
// setupWithTimeLog is called.
CurrentActivityItem::CurrentActivityItem(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  const bool phone = isPhone();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const Ref<ui::View>& content = customContentView();
  const double cw = content->bounds().width(), ch = content->bounds().height();
  const double midY = ch / 2;
  const ui::Color nameColor = orBlack(theme->activityCurrentCellNameColor);
  const ui::Color durationColor = orBlack(theme->activityCurrentCellDurationColor);
  const ui::Color minorColor = orBlack(theme->minorTimerColor);

  // The background view exists only for themes outside the iOS 7 style, so code that uses it
  // elsewhere must test it for null.
  if (!theme->ios7StyleTheme) {
    categoryImageBkgnd = std::make_shared<ui::ImageView>(ui::Rect(1, 1, kIconAreaWidth, ch - 2));
    categoryImageBkgnd->autoresizingMask = kAutoresizingFlexibleHeight;
    categoryImageBkgnd->contentMode = ui::ContentMode::Center;
    categoryImageBkgnd->clipsToBounds = true;
    content->addSubview(categoryImageBkgnd);
  }

  editButton =
      std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(0, 0, kIconAreaWidth, ch));
  editButton->autoresizingMask = kAutoresizingFlexibleHeight;
  editButton->backgroundColor = ui::Color::clearColor();
  // The handlers capture a bare this. The row owns its buttons, and the press methods hold a
  // reference to the row while the delegate runs.
  editButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onEditLog(); });
  content->addSubview(editButton);

  categoryImageView = std::make_shared<PixelPerfectView>(ui::Rect(0, 0, 50, 50));
  categoryImageView->setCenter(ui::Point{27, midY});
  categoryImageView->autoresizingMask =
      kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  categoryImageView->contentMode = ui::ContentMode::Left;
  // The icon lies above the edit button; if it took touches, a tap on it would not reach
  // onEditLog.
  categoryImageView->userInteractionEnabled = false;
  content->addSubview(categoryImageView);

  nameLabel = makeLabel(ui::Rect(kIconAreaWidth, 0, 150, 19), phone ? 13 : 16, nameColor);
  centreVertically(*nameLabel, 11);
  nameLabel->adjustsFontSizeToFitWidth = true;
  // The factor is a ratio, so dividing by the font size sets a floor of 11 points on every device:
  // about 0.85 for the 13-point phone font and 0.69 for the 16-point one.
  nameLabel->minimumScaleFactor = 11.0 / nameLabel->font.pointSize();
  if (!theme->ios7StyleTheme) {
    nameLabel->shadowColor = theme->activityCurrentCellNameShadowColor;
    nameLabel->shadowOffset = ui::Size{0, 1};
  }
  content->addSubview(nameLabel);

  commentLabel = makeLabel(ui::Rect(kIconAreaWidth, 39, 160, phone ? 14 : 17), phone ? 10 : 14,
                           orBlack(theme->commentColor));
  commentLabel->font = ui::Font("System-Italic", phone ? 10 : 14);
  // This replaces the y given above: on a phone a height of 14 centred on 35 puts the top at 28.
  centreVertically(*commentLabel, phone ? 35 : 33);
  commentLabel->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin |
                                   kAutoresizingFlexibleBottomMargin;
  if (!theme->ios7StyleTheme) {
    commentLabel->shadowColor = theme->logsCellLabelShadowColor;
    commentLabel->shadowOffset = ui::Size{0, 1};
  }
  content->addSubview(commentLabel);

  majorTimerLabel =
      makeLabel(ui::Rect(kIconAreaWidth, 21, phone ? 96 : 106, 28), phone ? 23 : 24, durationColor);
  centreVertically(*majorTimerLabel, midY);
  majorTimerLabel->adjustsFontSizeToFitWidth = true;
  majorTimerLabel->autoresizingMask =
      kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  content->addSubview(majorTimerLabel);

  // The x given here is provisional: updateTimerView moves the label to the end of the hours and
  // minutes on every draw.
  majorTimerSecondsLabel =
      makeLabel(ui::Rect(phone ? 152 : 162, 21, phone ? 96 : 106, phone ? 14 : 20), phone ? 12 : 18,
                durationColor);
  centreVertically(*majorTimerSecondsLabel, midY);
  majorTimerSecondsLabel->autoresizingMask =
      kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  content->addSubview(majorTimerSecondsLabel);

  // The container of the small timer sits further right on narrow screens.
  ui::Screen& screen = ui::Screen::mainScreen();
  double containerX = phone ? 118 : 83;
  // The test is in pixels, not points: a screen 320 points wide at scale 2 has 640 and moves the
  // block from 118 to 135, while 375 points at scale 2 give 750 and leave it at 118.
  if (screen.bounds().width() * screen.scale() < 700) containerX += 17;
  minorTitleContainer = std::make_shared<ui::View>(ui::Rect(containerX, 0, 80, 31));
  minorTitleContainer->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  content->addSubview(minorTitleContainer);

  imgViewDelimiterDescending = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 2, 31));
  imgViewDelimiterDescending->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  imgViewDelimiterDescending->contentMode = ui::ContentMode::Center;
  Ref<ui::Image> delimiter = theme->delimiterDescending();
  // Tinting needs both the artwork and a colour; with no colour the artwork is shown as drawn.
  if (delimiter && theme->currActivityDelimeterColor)
    delimiter = changeColor(delimiter, theme->currActivityDelimeterColor);
  imgViewDelimiterDescending->image = delimiter;
  minorTitleContainer->addSubview(imgViewDelimiterDescending);

  minorTimerTitle = makeLabel(ui::Rect(phone ? 7 : 0, 5, 78, 14), phone ? 10 : 14, minorColor);
  minorTimerTitle->adjustsFontSizeToFitWidth = true;
  minorTimerTitle->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  minorTitleContainer->addSubview(minorTimerTitle);

  alertIndicatorView =
      std::make_shared<ui::ImageView>(ui::Rect(phone ? 7 : 0, phone ? 19 : 22, 9, 10));
  alertIndicatorView->image = changeColor(ui::imageNamed("ac_clocks.png"), minorColor);
  // Fitted rather than centred: the goal bell shown here in place of the clock is drawn for
  // larger places and would cover the minor title and timer beside this small indicator.
  alertIndicatorView->contentMode = ui::ContentMode::ScaleAspectFit;
  alertIndicatorView->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  minorTitleContainer->addSubview(alertIndicatorView);

  minorTimerLabel = makeLabel(ui::Rect(phone ? 17 : 10, phone ? 16 : 20, phone ? 54 : 66, 16),
                              phone ? 12 : 15, minorColor);
  minorTimerLabel->adjustsFontSizeToFitWidth = true;
  minorTimerLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  minorTitleContainer->addSubview(minorTimerLabel);

  const Ref<User> user = UserService::sharedInstance().user();
  // Without a user, pausing counts as switched off.
  const bool pauses = user && user->pauseEnabled;
  const auto rightAnchored = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleTopMargin |
                             kAutoresizingFlexibleBottomMargin;

  Ref<ui::Image> pauseImage = theme->imageBtnPause();
  ui::Size ps = imageSize(pauseImage);
  pauseButton = imageButton(pauseImage);
  // Leaves room for the stop button at the right edge. With 30-point images in content 320 wide,
  // pause spans 245 to 275 and stop 280 to 310, a gap of 5.
  pauseButton->setFrame(ui::Rect(cw - 2 * ps.width - 15, 3, ps.width, ps.height));
  centreVertically(*pauseButton, midY);
  pauseButton->autoresizingMask = rightAnchored;
  pauseButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onPause(); });
  content->addSubview(pauseButton);

  Ref<ui::Image> playImage = theme->imageBtnPlay();
  ui::Size rs = imageSize(playImage);
  resumeButton = imageButton(playImage);
  // Resume uses the same formula as pause and so takes the same place; setupWithTimeLog shows at
  // most one of the two, according to the log's state.
  resumeButton->setFrame(ui::Rect(cw - 2 * rs.width - 15, 3, rs.width, rs.height));
  centreVertically(*resumeButton, midY);
  resumeButton->autoresizingMask = rightAnchored;
  resumeButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onResume(); });
  content->addSubview(resumeButton);

  Ref<ui::Image> stopImage = pauses ? theme->imageBtnStop() : theme->imageBtnStopSingle();
  ui::Size ss = imageSize(stopImage);
  stopButton = imageButton(stopImage);
  stopButton->setFrame(ui::Rect(cw - ss.width - (pauses ? 10 : 7), 3, ss.width, ss.height));
  centreVertically(*stopButton, midY);
  stopButton->autoresizingMask = rightAnchored;
  stopButton->accessibilityLabel = "btnStop";
  stopButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onStop(); });
  content->addSubview(stopButton);

  if (separatorView()) separatorView()->hidden = false;

  // The row itself is the key for all three subscriptions, so one removeObserver call ends them.
  // The last two only refresh the visibility of the small timer and its indicator; they do not
  // derive the planned values again.
  auto& center = NotificationCenter::defaultCenter();
  center.addObserver(kTimerTickNotification, this, [this](const Notification&) { onTick(); });
  center.addObserver(kLogAddedNotification, this, [this](const Notification&) { onUpdate(); });
  center.addObserver(kActivityAlertNotification, this, [this](const Notification&) { onUpdate(); });
}

CurrentActivityItem::~CurrentActivityItem() {
  // The callbacks hold a bare this, so they must be gone before the row is.
  NotificationCenter::defaultCenter().removeObserver(this);
}

// Computed on the first call and then kept, so rows sharing the object pay once and rows that need
// no goals cost nothing. Later changes to the logs are not noticed: use a new object after such a
// change. The returned reference is valid only as long as this object.
const std::vector<GoalTime>& CurrentGoalTimes::goalTimes() {
  if (!goalTimes_)
    goalTimes_ = GoalService::sharedInstance().goalTimesForCurrentActivities(current_);
  return *goalTimes_;
}

// The order matters. The planned values come first because onUpdate decides from them what is
// visible; updateTimerView comes last because in count-down mode it hides the indicator that
// onUpdate has just shown. A null log clears the planned values and hides the small timer, leaving
// the other views as they were. With no shared figures, the row computes its own if it needs them.
void CurrentActivityItem::setupWithTimeLog(const Ref<TimeLog>& log, CurrentGoalTimes* shared) {
  timeLog = log;
  calculatePlannedStuff(shared);
  onUpdate();
  if (!timeLog) return;

  const Ref<User> user = UserService::sharedInstance().user();
  const bool pauses = user && user->pauseEnabled;
  // Each button needs both its state and the pause setting, so with pausing off a paused log shows
  // neither.
  pauseButton->hidden = !(timeLog->state == ActivityState::kRunning && pauses);
  resumeButton->hidden = !(timeLog->state == ActivityState::kPaused && pauses);

  Ref<LogCategory> type = timeLog->category();
  if (type) {
    nameLabel->text = user && user->fullPath
                          ? CategoryService::sharedInstance().fullNameForCategory(type)
                          : type->name.value_or("");
  } else {
    nameLabel->text = L("Unknown category");
  }
  commentLabel->text = timeLog->comment.value_or("");
  categoryImageView->setImage(type ? ImageManager::sharedInstance().imageForCategory(type)
                                   : nullptr);

  const bool phone = isPhone();
  // The name gets more room when there is no pause or resume button beside stop.
  const double width = pauses ? (phone ? 150 : 200) : (phone ? 190 : 250);
  const double centreY = phone ? 9 : 13;
  nameLabel->setFrame(rectIntegral(ui::Rect(kIconAreaWidth, centreY - 9, width, 18)));
  // Remembers the full width, because fitName may shorten the label and must be able to widen it
  // again.
  nameWidth_ = nameLabel->frame().width();
  fitName();

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // The setting may have changed since the row was built, so the image is chosen again for each
  // log.
  Ref<ui::Image> stopImage = pauses ? theme->imageBtnStop() : theme->imageBtnStopSingle();
  stopButton->setBackgroundImage(stopImage, ui::ControlState::Normal);
  stopButton->setBackgroundImage(stopImage, ui::ControlState::Highlighted);

  updateTimerView();
}

bool CurrentActivityItem::hasTimer() const {
  // A plannedDuration of 0 stands for no timer, while a negative one, such as -60 for a paused log
  // a minute over its plan, still shows it.
  return plannedFinishDate.has_value() || plannedDuration != 0;
}

// Leaves a finish date, a fixed time left, or neither. A duration plan is tried first, then goals
// if there is no plan and the user wants them, then the plan's own finish. Everything is reset
// beforehand, so nothing from an earlier log or goal period remains.
void CurrentActivityItem::calculatePlannedStuff(CurrentGoalTimes* shared) {
  plannedDuration = 0;
  plannedFinishDate.reset();
  plannedFinishFollowsStart = false;
  plannedStuffPeriodEnd.reset();
  if (!timeLog) return;
  const Ref<Plan> plan = planOf(*timeLog);
  const bool running = timeLog->state == ActivityState::kRunning;

  if (plan->planType() == Plan::kTypeDuration) {
    // duration() holds the time counted before the current start. With 3600 planned, 600 counted
    // and a start at 10:00, 3000 seconds are left and the finish is 10:50.
    const double left = double(plan->plannedDuration) - double(timeLog->duration());
    if (running && timeLog->startDate) {
      plannedFinishDate = timeLog->startDate->dateByAddingTimeInterval(left);
      plannedFinishFollowsStart = true;
    } else {
      // Time does not run while paused, so the remainder is kept as a number and not as a date
      // that would draw nearer.
      plannedDuration = left;
    }
    return;
  }

  const Ref<User> user = UserService::sharedInstance().user();
  if (plan->planType() == Plan::kTypeNone && user && user->goalInfoOnActivitiesTab) {
    const std::string guid = timeLog->categoryGuid().value_or("");
    // Declared outside the if below because shared may point into it until the method returns.
    std::optional<CurrentGoalTimes> own;
    if (!shared) shared = &own.emplace(LogService::sharedInstance().currentActivities());
    std::vector<Ref<TimeLog>> runningLogs;
    for (const auto& log : shared->current())
      if (log && log->state == ActivityState::kRunning) runningLogs.push_back(log);

    auto covers = [](const Goal& goal, const std::optional<std::string>& type) {
      // A goal without a list of types covers nothing here.
      if (!goal.categories || !type) return false;
      return std::find(goal.categories->begin(), goal.categories->end(), *type) !=
             goal.categories->end();
    };
    std::vector<Date> finishes;
    std::vector<double> lefts;
    for (const GoalTime& goalTime : shared->goalTimes()) {
      if (!goalTime.goal || !covers(*goalTime.goal, guid)) continue;
      // Keeps the earliest end among the matching goals, since from that moment at least one of
      // the figures is out of date; onTick watches for it.
      if (goalTime.periodEnd && (!plannedStuffPeriodEnd || *goalTime.periodEnd < *plannedStuffPeriodEnd))
        plannedStuffPeriodEnd = goalTime.periodEnd;
      const double left = double(goalTime.leftTime);
      // The running time counts against the goal from the start of its current period at the
      // earliest (goalTime.startDate), never from yesterday's start.
      auto counted = [&](const Date& start) {
        // With 7200 seconds left, a period starting at 00:00 and a log started at 23:00 the
        // evening before, the finish is 02:00 and not 01:00.
        return goalTime.startDate ? std::max(start, *goalTime.startDate) : start;
      };
      if (running && timeLog->startDate)
        finishes.push_back(counted(*timeLog->startDate).dateByAddingTimeInterval(left));
      else
        lefts.push_back(left);
      // Another running activity of the same goal may reach it first.
      for (const auto& other : runningLogs)
        if (other->startDate && covers(*goalTime.goal, other->categoryGuid()))
          finishes.push_back(counted(*other->startDate).dateByAddingTimeInterval(left));
    }
    // Finish dates win over fixed remainders. A paused row therefore counts down as well when
    // another running activity works on the same goal; the smallest remainder is used only when no
    // finish was found. Of 11:30 and 12:10, the row shows the time to 11:30.
    if (!finishes.empty()) {
      plannedFinishDate = *std::min_element(finishes.begin(), finishes.end());
      // As with a plan: a start still to come has used none of the goal yet.
      plannedFinishFollowsStart = running && timeLog->startDate;
    } else if (!lefts.empty())
      plannedDuration = *std::min_element(lefts.begin(), lefts.end());
    return;
  }

  // Reached by plans with a fixed finish, and by logs without a plan when goal information is off.
  // An empty value leaves the row without a small timer.
  plannedFinishDate = plan->plannedFinish;
}

void CurrentActivityItem::updateTimerView() {
  if (!timeLog) return;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Color nameColor = orBlack(theme->activityCurrentCellNameColor);
  const ui::Color minorColor = orBlack(theme->minorTimerColor);
  const Date now = Clock::now();

  // A start still to come (moved into the future, or a clock set back) has counted nothing yet:
  // the running part reads 0 until then, and a plan's time left stands still.
  const bool running = timeLog->state == ActivityState::kRunning && timeLog->startDate;
  // With a start at 10:05 and a clock at 10:00, this is 10:05, so the running part adds 0 and not
  // minus five minutes.
  const Date counted = running ? std::max(now, *timeLog->startDate) : now;
  double elapsed = double(timeLog->duration());
  if (running) elapsed += counted.timeIntervalSinceDate(*timeLog->startDate);
  const auto elapsedSeconds = int64_t(elapsed);

  // The small timer's views were hidden by onUpdate, so only the large labels need text.
  if (!hasTimer()) {
    majorTimerLabel->text = FormatterService::formatDurationInMinutesAndHours(elapsedSeconds);
    majorTimerSecondsLabel->text = FormatterService::formatDurationInSecondsOnly(elapsedSeconds);
    minorTimerLabel->textColor = minorColor;
    majorTimerLabel->textColor = nameColor;
  } else {
    // A finish derived from the start is measured from the clamped time. For a start at 10:05 with
    // 50 minutes left, the finish is 10:55 and at 10:00 the row still reads 50 minutes, not 55. A
    // fixed finish is measured from the real time.
    const double left =
        plannedFinishDate
            ? plannedFinishDate->timeIntervalSinceDate(plannedFinishFollowsStart ? counted : now)
            : plannedDuration;
    // The conversion cuts toward zero, but the overtime tests below use the uncut value: at -0.4
    // seconds the text is made from 0 while the row already counts as overtime.
    const auto leftSeconds = int64_t(left);
    const Ref<User> user = UserService::sharedInstance().user();
    const bool countDown = user && user->timerType == TimerTypeCountDown;
    ui::Rect title = minorTimerTitle->frame();
    ui::Rect delimiter = imgViewDelimiterDescending->frame();
    // Elapsed time is large and time left small here; the other branch swaps them. Both set the
    // same positions, visibility and colours, because the user can change the timer type while the
    // row exists.
    if (!countDown) {
      majorTimerLabel->text = FormatterService::formatDurationInMinutesAndHours(elapsedSeconds);
      majorTimerSecondsLabel->text = FormatterService::formatDurationInSecondsOnly(elapsedSeconds);
      minorTimerLabel->text = FormatterService::formatDurationInSeconds(leftSeconds);
      minorTimerTitle->setFrame(ui::Rect(7, title.y(), title.width(), title.height()));
      imgViewDelimiterDescending->setFrame(
          ui::Rect(0, delimiter.y(), delimiter.width(), delimiter.height()));
      alertIndicatorView->hidden = false;
      if (left < 0) {
        minorTimerTitle->text = L("Overtime");
        minorTimerLabel->textColor =
            theme->minorTimerLabelOvertimeColor.value_or(ui::Color::colorWithRed(1, 0, 0));
      } else {
        minorTimerTitle->text = L("Time Left");
        minorTimerLabel->textColor = minorColor;
      }
      majorTimerLabel->textColor = nameColor;
    } else {
      majorTimerLabel->text = FormatterService::formatDurationInMinutesAndHours(leftSeconds);
      majorTimerSecondsLabel->text = FormatterService::formatDurationInSecondsOnly(leftSeconds);
      minorTimerLabel->text = FormatterService::formatDurationInSeconds(elapsedSeconds);
      minorTimerTitle->setFrame(ui::Rect(16, title.y(), title.width(), title.height()));
      imgViewDelimiterDescending->setFrame(
          ui::Rect(6, delimiter.y(), delimiter.width(), delimiter.height()));
      alertIndicatorView->hidden = true;
      minorTimerTitle->text = L("Duration");
      majorTimerLabel->textColor = left < 0 ? ui::Color::colorWithRed(1, 0, 0) : nameColor;
      minorTimerLabel->textColor = minorColor;
    }
  }

  // The seconds follow the hours and minutes, a little lower.
  ui::Rect major = majorTimerLabel->frame();
  ui::Rect seconds = majorTimerSecondsLabel->frame();
  // Must come after the texts are set, since x depends on the measured width: with the large label
  // at 53 and a text 60 wide, the seconds start at 113.
  majorTimerSecondsLabel->setFrame(
      ui::Rect(major.x() + majorTimerLabel->font.widthOfText(majorTimerLabel->text), major.y() + 4,
               seconds.width(), seconds.height()));
}

// Shows or hides the small timer's views together. The indicator's hidden flag must be set before
// updateAlertIndicator, which returns early on a hidden view, and fitName comes last because it
// reads whether the title is hidden.
void CurrentActivityItem::onUpdate() {
  const bool timer = hasTimer();
  minorTimerLabel->hidden = !timer;
  minorTimerTitle->hidden = !timer;
  imgViewDelimiterDescending->hidden = !timer;
  alertIndicatorView->hidden = !timer;
  if (timer) updateAlertIndicator();
  fitName();
}

void CurrentActivityItem::layoutSubviews() {
  // The base class goes first, so that fitName measures against the positions of the new layout.
  AbstractGroupedCell::layoutSubviews();
  fitName();
}

void CurrentActivityItem::fitName() {
  // On narrow rows the small timer's block starts inside the name's width: the name then ends,
  // with its "…", a few points before the block's delimiter instead of running under it.
  constexpr double kGap = 4;
  ui::Rect name = nameLabel->frame();
  // Starts from the full width and not the label's current one, so the name grows back once the
  // small timer is hidden.
  double width = nameWidth_;
  if (!minorTimerTitle->hidden) {
    const double block = minorTitleContainer->frame().minX() + imgViewDelimiterDescending->frame().minX();
    // With the block at 135 and the name at 53, a width of 150 is cut to 78. The lower bound of 0
    // prevents a negative width when the block starts left of the name.
    width = std::min(width, std::max(0.0, block - kGap - name.minX()));
  }
  // An unchanged frame is not set again, which matters because this also runs during layout.
  if (width != name.width()) nameLabel->setFrame(ui::Rect(name.minX(), name.minY(), width, name.height()));
}

void CurrentActivityItem::updateAlertIndicator() {
  if (alertIndicatorView->hidden || !timeLog) return;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const Ref<Plan> plan = planOf(*timeLog);
  const std::vector<Date> dates = timeLog->notificationDates();
  // The bell appears only while an alert is still to come. Only the last date is tested, so this
  // relies on the dates being in ascending order; the empty test must stay ahead of back().
  if (plan->alertTime != 0 && !dates.empty() && dates.back() > Clock::now()) {
    alertIndicatorView->image = theme->imageBell();
  } else {
    alertIndicatorView->image =
        changeColor(ui::imageNamed("ac_clocks.png"), theme->activityCurrentCellNameColor);
  }
}

void CurrentActivityItem::onTick() {
  if (!timeLog) return;
  // Called without shared figures on purpose: those belong to the period that has just ended, so
  // the row reads new ones.
  if (plannedStuffPeriodEnd && Clock::now() >= *plannedStuffPeriodEnd) calculatePlannedStuff();
  // A paused row with a fixed remainder shows the same values every second and is skipped. A
  // paused row with a finish date is redrawn, since its time left keeps shrinking.
  if (timeLog->state == ActivityState::kRunning ||
      planOf(*timeLog)->planType() == Plan::kTypeFinish || plannedFinishDate) {
    updateTimerView();
  }
}

void CurrentActivityItem::onEditLog() {
  if (!delegate) return;
  // Needs the row to be owned by a shared pointer; otherwise shared_from_this throws.
  auto keep = shared_from_this();
  delegate->editLogPressed(timeLog);
}

void CurrentActivityItem::onPause() {
  // The screen rebuilds its table while it handles the press; the row stays alive until done.
  auto keep = shared_from_this();
  if (delegate) delegate->pausePressed(timeLog);
  // Runs after the delegate has returned and still uses the row's members, so keep must last to
  // the end of the method.
  updateTimerView();
}

void CurrentActivityItem::onResume() {
  // The handler calling this lives in a button the row owns, so losing the row during the call
  // would destroy the running handler too.
  auto keep = shared_from_this();
  if (delegate) delegate->resumePressed(timeLog);
}

void CurrentActivityItem::onStop() {
  auto keep = shared_from_this();
  if (delegate) delegate->stopPressed(timeLog);
  // The delegate may have changed the log by now, so the timers are drawn again from its present
  // state without waiting for the next tick.
  updateTimerView();
}
