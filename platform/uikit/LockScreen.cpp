#include "platform/uikit/LockScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TouchResponder.h"
#include "platform/widgets/LiveActivityCenter.h"

namespace ui {

namespace {

struct State {
  bool locked = false;
  LockScreen::Activities activities;
  Ref<View> current;
  // What the one on show was made from: it is made again only when one of them changes.
  Size size;
  std::vector<Ref<View>> shownActivities;
  std::vector<LocalNotification> shownNotifications;
  Ref<Label> date, time;
};

State& state() {
  static State* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([made] { *made = State(); });
    return made;
  }();
  return *s;
}

// The wallpaper: a swipe up across a good part of it unlocks.
class LockView : public View, public TouchResponder {
 public:
  using View::View;
  std::string kind() const override { return "LockScreen"; }
  bool dragBegan(Point p) override {
    start_ = p;
    return true;
  }
  void dragEnded(Point p) override {
    if (start_.y - p.y >= bounds().height() / 4) LockScreen::unlock();
  }

 private:
  Point start_;
};

Ref<Label> label(const std::string& text, Rect frame, Font font, TextAlignment alignment) {
  auto l = std::make_shared<Label>(frame);
  l->text = text;
  l->font = font;
  l->textColor = Color::whiteColor();
  l->textAlignment = alignment;
  return l;
}

constexpr double kNotificationLines = 4;  // a notification's text shows at most this many lines
constexpr double kNotificationGap = 8;

Font notificationFont() { return Font::systemFontOfSize(15); }

// How tall a notification's platter is `width` wide: its time over as many lines of its text as
// it takes, up to four (one line keeps the platter's least height).
double notificationHeight(const LocalNotification& n, double width) {
  const Font font = notificationFont();
  const double lines = std::clamp(
      std::round(font.sizeOfText(n.alertBody, width - 24).height / font.lineHeight()), 1.0,
      kNotificationLines);
  return std::max(64.0, 8 + 16 + lines * font.lineHeight() + 8);
}

// A delivered notification: its time and text on a light platter; a tap unlocks and opens it.
Ref<View> notificationView(const LocalNotification& n, Rect frame) {
  auto button = std::make_shared<Button>(ButtonType::Custom, frame);
  button->backgroundColor = Color::colorWithWhite(1, 0.8);
  button->cornerRadius = 13;
  button->accessibilityLabel = n.alertBody;
  Rect inner = button->bounds().insetBy(12, 8);
  if (n.fireDate) {
    auto when = label(DateFormatter("HH:mm").stringFromDate(*n.fireDate),
                      Rect(inner.minX(), inner.minY(), inner.width(), 16),
                      Font::systemFontOfSize(12), TextAlignment::Right);
    when->textColor = Color::colorWithWhite(0.3);
    button->addSubview(when);
  }
  auto body = label(n.alertBody, Rect(inner.minX(), inner.minY() + 16, inner.width(), inner.height() - 16),
                    notificationFont(), TextAlignment::Left);
  body->textColor = Color::blackColor();
  body->numberOfLines = int(kNotificationLines);
  button->addSubview(body);
  button->addTarget(kTouchUpInside, [n](Control&) {
    const auto& centre = Application::sharedApplication().notificationCentre();
    auto it = std::find(centre.begin(), centre.end(), n);
    if (it != centre.end()) LockScreen::openNotification(size_t(it - centre.begin()));
  });
  return button;
}

// Lets go of the lock screen on show; it may be the one whose swipe unlocks, so it goes at the
// end of the event.
void forget(State& s) {
  if (s.current) AutoreleasePool::autorelease(s.current);
  s.current.reset();
  s.shownActivities.clear();
  s.shownNotifications.clear();
  s.date.reset();
  s.time.reset();
}

}  // namespace

bool LockScreen::isLocked() { return state().locked; }

bool LockScreen::lock() {
  if (state().locked) return false;
  state().locked = true;
  forget(state());
  Application::sharedApplication().enterBackground();
  return true;
}

bool LockScreen::unlock() {
  if (!state().locked) return false;
  state().locked = false;
  forget(state());
  // The person has seen what ended Live Activities said.
  LiveActivityCenter::shared().dismissEnded();
  Application::sharedApplication().enterForeground();
  return true;
}

View* LockScreen::shown() { return state().current.get(); }

bool LockScreen::openNotification(size_t index) {
  Application& app = Application::sharedApplication();
  if (index >= app.notificationCentre().size()) return false;
  // Unlocked by opening it: the application comes to the front with the notification.
  state().locked = false;
  forget(state());
  LiveActivityCenter::shared().dismissEnded();
  return app.openNotification(index);
}

void LockScreen::setLiveActivities(Activities provider) { state().activities = std::move(provider); }

View& LockScreen::view(Rect bounds) {
  State& s = state();
  const Date now = Clock::now();
  const std::string date = DateFormatter("EEEE d MMMM").stringFromDate(now);
  const std::string time = DateFormatter("HH:mm").stringFromDate(now);
  const double width = bounds.width();
  const double platter = std::min(364.0, width - 16);
  // The Live Activities' views stay the same while they show the same activity.
  std::vector<Ref<View>> activities;
  if (s.activities) activities = s.activities(platter);
  const auto& centre = Application::sharedApplication().notificationCentre();
  // The one on show stays while it shows the same: a touch on it (a swipe up, a button held) is
  // followed by the view that took it.
  if (s.current && s.size == bounds.size && activities == s.shownActivities &&
      centre == s.shownNotifications) {
    s.date->text = date;
    s.time->text = time;
    return *s.current;
  }
  forget(s);
  auto root = std::make_shared<LockView>(Rect(Point{}, bounds.size));
  root->backgroundColor = Color::colorWithRed(0.11, 0.15, 0.27);
  s.date = label(date, Rect(0, 56, width, 26), Font::systemFontOfSize(20), TextAlignment::Center);
  s.time = label(time, Rect(0, 82, width, 90), Font::systemFontOfSize(80), TextAlignment::Center);
  root->addSubview(s.date);
  root->addSubview(s.time);
  double y = 190;
  for (const Ref<View>& activity : activities) {
    Rect f = activity->frame();
    activity->setFrame(Rect((width - f.width()) / 2, y, f.width(), f.height()));
    root->addSubview(activity);
    y += f.height() + 8;
  }
  // The newest notification first.
  for (auto it = centre.rbegin(); it != centre.rend(); ++it) {
    const double h = notificationHeight(*it, platter);
    if (y + h + kNotificationGap >= bounds.height()) break;
    root->addSubview(notificationView(*it, Rect((width - platter) / 2, y, platter, h)));
    y += h + kNotificationGap;
  }
  s.current = root;
  s.size = bounds.size;
  s.shownActivities = std::move(activities);
  s.shownNotifications = centre;
  return *root;
}

}  // namespace ui
