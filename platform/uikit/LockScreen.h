// The device's lock screen. Locking sends the application to the background and shows, over the
// wallpaper, the time and the date, the Live Activities running (each drawn by the extension
// that owns it, with its buttons) and the notifications delivered while the person was away.
// Unlocking (or a swipe up from the bottom) brings the application back; tapping a notification
// unlocks and opens it. While locked the renderer draws this instead of the application, the
// screen dump lists it and the touch path reaches only it. Main thread only.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Geometry.h"

namespace ui {

class View;

class LockScreen {
 public:
  static bool isLocked();
  // False when it already is locked / unlocked.
  static bool lock();
  static bool unlock();
  // The person taps a notification of the notification centre here: the device unlocks and the
  // application opens it. False when there is no such notification.
  static bool openNotification(size_t index);

  // The Live Activities' lock-screen presentations as views at most `width` points wide, one
  // per activity running now, their buttons live: the same views again while the activities
  // show the same (a running timer draws itself afresh). Set by whoever carries the extension's
  // views.
  using Activities = std::function<std::vector<Ref<View>>(double width)>;
  static void setLiveActivities(Activities provider);

  // The lock screen as it looks now for a screen of `bounds`: the one on show while it shows the
  // same activities and notifications at that size (its clock set to now), else made afresh.
  // A touch on it is followed by the view that took it until the finger lifts.
  static View& view(Rect bounds);
  // The one made last (null before the first).
  static View* shown();
};

}  // namespace ui
