// The device's home screen, shown while the application is in the background and the device is
// not locked: a plain background and the application's one icon (the alternate icon the person
// chose, else the primary one) with its name under it, and on a phone with an island the
// application's Live Activities in it (DynamicIsland). A tap on the icon brings the application
// back. Like the lock screen it stands in front of the application: the renderer draws it, the
// screen dump lists it and the touch path reaches only it. Main thread only.
#pragma once
#include "platform/graphics/Geometry.h"

namespace ui {

class View;

class HomeScreen {
 public:
  // Whether the home screen is on show: the application is in the background, not locked away.
  static bool isShown();
  // The home screen as it looks now for a screen of `bounds`: the one on show while it shows the
  // same icon at that size, else made afresh.
  static View& view(Rect bounds);

  // What the device shows in front of the application, when anything: the lock screen while
  // locked, else the home screen while the application is in the background; made for `bounds`.
  static View* cover(Rect bounds);
  // The one made last for what is in front now (null when nothing is).
  static View* coverShown();

  static constexpr double kIconSize = 60;
};

}  // namespace ui
