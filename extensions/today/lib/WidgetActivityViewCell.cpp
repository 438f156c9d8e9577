/*
 * Builds the row's views once in the constructor, refills them for an activity in
 * setupWithActivity and places them in layoutSubviews. The time shown is worked out afresh from
 * the activity's dates on each tick, so there is no counter to drift and a missed tick costs
 * nothing. Taps go from a button through stop, pause or resume to the delegate, with the activity
 * held at that moment.
 */
#include "extensions/today/lib/WidgetActivityViewCell.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/ImageNamed.h"

namespace {
// The image name doubles as the accessibility label, so renaming a picture also changes the label
// the button reports.
Ref<ui::Button> imageButton(const char* image, std::function<void()> action) {
  auto b = std::make_shared<ui::Button>(ui::ButtonType::Custom);
  b->setBackgroundImage(ui::imageNamed(image));
  b->accessibilityLabel = image;
  b->addTarget(ui::kTouchUpInside, [action](ui::Control&) { action(); });
  return b;
}
}  // namespace

WidgetActivityViewCell::WidgetActivityViewCell(ui::Rect frame) : ui::CollectionViewCell(frame) {
  typeIconView = std::make_shared<ui::ImageView>();
  typeIconView->contentMode = ui::ContentMode::Center;
  nameLabel = std::make_shared<ui::Label>();
  nameLabel->font = ui::Font::systemFontOfSize(13);
  hourMinuteLabel = std::make_shared<ui::Label>();
  hourMinuteLabel->font = ui::Font::systemFontOfSize(18);
  secondLabel = std::make_shared<ui::Label>();
  secondLabel->font = ui::Font::systemFontOfSize(10);
  commentLabel = std::make_shared<ui::Label>();
  commentLabel->font = ui::Font("System-Italic", 10);
  // The handlers capture a plain this: the cell owns its buttons, and a shared pointer here would
  // form a cycle that keeps the cell alive.
  stopButton = imageButton("ac_btnStop_ios7.png", [this] { stop(); });
  pauseButton = imageButton("ac_btnPause_ios7.png", [this] { pause(); });
  resumeButton = imageButton("ac_btnPlay_ios7.png", [this] { resume(); });
  for (const auto& v :
       std::initializer_list<Ref<ui::View>>{typeIconView, stopButton, pauseButton, resumeButton,
                                            nameLabel, hourMinuteLabel, secondLabel, commentLabel})
    contentView()->addSubview(v);
  NotificationCenter::defaultCenter().addObserver(kTickNotification, this,
                                                  [this](const Notification&) { onTick(); });
}

WidgetActivityViewCell::~WidgetActivityViewCell() {
  // The tick callback holds a plain this, so it must be unregistered before the cell is gone.
  NotificationCenter::defaultCenter().removeObserver(this);
}

// Writes every view on each call, so nothing of an earlier activity remains. State 1 offers pause
// and state 2 resume; a null activity counts as state 0, with neither button, an empty comment and
// zero time.
void WidgetActivityViewCell::setupWithActivity(const Ref<WidgetActivity>& a,
                                               const Ref<WidgetType>& type,
                                               const Ref<ui::Image>& image) {
  activity = a;
  const int32_t state = a ? a->state : 0;
  pauseButton->hidden = state != 1 || !pauseEnabled;
  resumeButton->hidden = state != 2;
  stopButton->hidden = false;
  nameLabel->text = type && type->name ? *type->name : "";
  typeIconView->image = image;
  commentLabel->text = a && a->comment ? *a->comment : "";
  updateDuration();
  setNeedsLayout();
}

// Adds up the intervals that have both ends, then the running stretch. Intervals of 600 and 300
// seconds with a start 45 seconds ago give 945 while running, 900 while paused.
double WidgetActivityViewCell::durationForActivity(const WidgetActivity& a) {
  const Date now = Clock::now();
  double total = 0;
  for (const auto& interval : a.intervals)
    if (interval && interval->from && interval->to)
      total += interval->to->timeIntervalSinceDate(*interval->from);
  // A running stretch whose start is still to come has counted nothing yet.
  if (a.state == 1 && a.start) total += std::max(0.0, now.timeIntervalSinceDate(*a.start));
  return total;
}

void WidgetActivityViewCell::updateDuration() {
  const double seconds = activity ? durationForActivity(*activity) : 0;
  // A start in the future (another device's clock, or this one set back) shows zero.
  const double capped =
      std::clamp(std::trunc(seconds), 0.0, double(std::numeric_limits<int32_t>::max()));
  // The clamp has to come before this cast, since converting a double outside the int32_t range is
  // undefined.
  const auto t = static_cast<int32_t>(capped);
  // For 3725 seconds, h is 1, m is (3725 - 3600) / 60 = 2 and s is 5, shown as "01:02" and "05".
  // From 100 hours on the text grows wider instead of wrapping.
  const int32_t h = t / 3600, m = (t - h * 3600) / 60, s = t % 60;
  hourMinuteLabel->text = fmt::format("{:02}:{:02}", h, m);
  secondLabel->text = fmt::format("{:02}", s);
}

void WidgetActivityViewCell::onTick() { updateDuration(); }

// The delegate reloads the collection, which drops this cell: keep it alive until the call ends.
void WidgetActivityViewCell::stop() {
  // Requires the cell to be owned by a shared pointer.
  auto keep = shared_from_this();
  if (delegate) delegate->didStopActivity(activity);
}
void WidgetActivityViewCell::pause() {
  auto keep = shared_from_this();
  if (delegate) delegate->didPauseActivity(activity);
}
void WidgetActivityViewCell::resume() {
  auto keep = shared_from_this();
  if (delegate) delegate->didResumeActivity(activity);
}

void WidgetActivityViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const ui::Rect b = contentView()->bounds();
  typeIconView->setFrame(ui::Rect(1, 1, 50, b.height() - 2));
  const double buttonY = (b.height() - 47) / 2;
  // Stop is placed first because the other two are measured from it. In bounds 320 wide it starts
  // at 273, pause at 225 and resume at 224.
  stopButton->setFrame(ui::Rect(b.width() - 2 - 45, buttonY, 45, 47));
  pauseButton->setFrame(ui::Rect(stopButton->frame().x() - 3 - 45, buttonY, 45, 47));
  resumeButton->setFrame(ui::Rect(stopButton->frame().x() - 4 - 45, buttonY, 45, 47));
  const double left = 50 + 1 + 2;
  // Ends at the pause button's frame even when that button is hidden, so the name keeps its width
  // in either state.
  nameLabel->setFrame(ui::Rect(left, 3, pauseButton->frame().x() - 2 - left, 14));
  // Only the fitted width is kept; the seconds label then starts one point after it.
  hourMinuteLabel->sizeToFit();
  hourMinuteLabel->setFrame(ui::Rect(left, 3 + 14 + 2, hourMinuteLabel->frame().width(), 18));
  secondLabel->sizeToFit();
  secondLabel->setFrame(
      ui::Rect(hourMinuteLabel->frame().maxX() + 1, 3 + 14 + 2, secondLabel->frame().width(), 12));
  const double commentTop = hourMinuteLabel->frame().maxY() + 1;
  commentLabel->setFrame(
      ui::Rect(left, commentTop, nameLabel->frame().width(), b.height() - 2 - commentTop));
}
