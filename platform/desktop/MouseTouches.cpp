#include "platform/desktop/MouseTouches.h"

#include <chrono>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/TouchResponder.h"
#include "platform/uikit/View.h"

namespace ui {

namespace {

// Real time, not the device clock: a test may pin the clock while a person holds the button.
double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

MouseTouches::~MouseTouches() {
  if (pendingTap_) *pendingTap_ = false;
  if (pendingHold_) *pendingHold_ = false;
}

bool MouseTouches::readsDoubleTaps(Point at) {
  for (View* v = path_.hitTest(at).view; v; v = v->superview())
    if (dynamic_cast<TouchResponder*>(v)) return true;
  return false;
}

void MouseTouches::press(const WindowInput& input) {
  down_ = true;
  dragging_ = false;
  downAt_ = input.at;
  downSince_ = seconds();
  held_ = false;
  // A long press there fires once the finger has stayed its minimum.
  if (pendingHold_) *pendingHold_ = false;
  pendingHold_.reset();
  View* under = path_.hitTest(input.at).view;
  if (auto minimum = under ? LongPressGestureRecognizer::minimumFor(*under) : std::nullopt) {
    auto pending = std::make_shared<bool>(true);
    pendingHold_ = pending;
    const Point at = input.at;
    const double seconds = *minimum;
    RunLoop::main().performAt(Clock::now().dateByAddingTimeInterval(seconds), [this, pending, at, seconds] {
      if (!*pending) return;
      *pending = false;
      if (!down_ || dragging_) return;
      held_ = true;
      path_.hold(at, seconds);
    });
  }
  // The second click of a double click where a double tap means something: the first click's
  // tap has waited for it and is dropped.
  secondOfDouble_ = false;
  if (input.clicks >= 2 && pendingTap_ && *pendingTap_) {
    *pendingTap_ = false;
    pendingTap_.reset();
    secondOfDouble_ = true;
  }
}

void MouseTouches::release(Point at) {
  down_ = false;
  if (pendingHold_) *pendingHold_ = false;
  pendingHold_.reset();
  if (dragging_) {
    dragging_ = false;
    path_.touchEnded(at);
    return;
  }
  if (secondOfDouble_) {
    secondOfDouble_ = false;
    path_.doubleTap(downAt_);
    return;
  }
  if (held_) return;  // the long press has happened while the button was down
  const double held = seconds() - downSince_;
  const Point where = downAt_;
  if (held < kDoubleTapSeconds && readsDoubleTaps(where)) {
    auto pending = std::make_shared<bool>(true);
    pendingTap_ = pending;
    RunLoop::main().performAt(Clock::now().dateByAddingTimeInterval(kDoubleTapSeconds), [this, pending, where, held] {
      if (!*pending) return;
      *pending = false;
      pendingTap_.reset();
      path_.touchBegan(where);
      path_.touchEnded(where, held);
    });
    return;
  }
  path_.touchBegan(where);
  path_.touchEnded(where, held);
}

void MouseTouches::handle(const WindowInput& input) {
  switch (input.kind) {
    case WindowInput::Kind::Press:
      press(input);
      break;
    case WindowInput::Kind::Move:
      if (!down_ || secondOfDouble_) break;
      if (!dragging_) {
        // Until the finger has moved past the slop it may still be a tap or a hold.
        if (distance(input.at, downAt_) < TouchPath::kDragSlop) break;
        dragging_ = true;
        if (pendingHold_) *pendingHold_ = false;
        pendingHold_.reset();
        path_.touchBegan(downAt_);
      }
      path_.touchMoved(input.at);
      break;
    case WindowInput::Kind::Release:
      if (down_) release(input.at);
      break;
    case WindowInput::Kind::Wheel:
      if (input.modifier) {
        if (input.dy != 0) path_.pinch(input.at, std::pow(kPinchPerNotch, input.dy));
      } else if (input.dy != 0) {
        // Turning the wheel away shows what lies further up.
        path_.scroll(input.at, -input.dy * kWheelPoints);
      }
      break;
    default:
      break;
  }
}

}  // namespace ui
