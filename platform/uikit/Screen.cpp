/*
 * Models the device as a portrait size plus an orientation, from which bounds and insets are
 * worked out at each call, so turning it leaves the stored size alone. configure() only stores a
 * device and stands it upright; rotate() asks the screens on show first, then turns, then resizes
 * the window and its root view.
 */
#include "platform/uikit/Screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ViewController.h"
#include "platform/uikit/Window.h"

namespace ui {

Screen& Screen::mainScreen() {
  static Screen* screen = [] {
    auto* s = new Screen();
    SharedInstances::registerReset([s] { *s = Screen(); });
    return s;
  }();
  return *screen;
}

Rect Screen::bounds() const {
  if (isLandscape()) return Rect(0, 0, portrait_.height, portrait_.width);
  return Rect(0, 0, portrait_.width, portrait_.height);
}

double Screen::notchTop() const {
  if (idiom_ != UserInterfaceIdiom::Phone) return 0;
  // The notched and island phones by their portrait size in points.
  static constexpr struct {
    double width, height, top;
  } kNotched[] = {{375, 812, 44}, {414, 896, 44}, {390, 844, 47},
                  {428, 926, 47}, {393, 852, 59}, {430, 932, 59}};
  // Both sides must match exactly: 375 x 812 has a notch, 375 x 813 has none.
  for (const auto& n : kNotched)
    if (portrait_.width == n.width && portrait_.height == n.height) return n.top;
  return 0;
}

EdgeInsets Screen::safeAreaInsets() const {
  const double top = notchTop();
  if (top <= 0) return {};
  constexpr double kHomeIndicator = 34, kHomeIndicatorLandscape = 21;
  // A 390 x 844 phone gives 47 at the top and 34 at the bottom upright, and 47, 21 and 47 at left,
  // bottom and right when turned.
  if (isLandscape()) return {0, top, kHomeIndicatorLandscape, top};
  return {top, 0, kHomeIndicator, 0};
}

void Screen::configure(Size portraitSize, double scale, UserInterfaceIdiom idiom) {
  portrait_ = portraitSize;
  scale_ = scale;
  idiom_ = idiom;
  orientation_ = InterfaceOrientation::Portrait;
}

namespace {
unsigned maskOf(InterfaceOrientation o) {
  switch (o) {
    case InterfaceOrientation::Portrait:
      return kOrientationPortrait;
    case InterfaceOrientation::PortraitUpsideDown:
      return kOrientationPortraitUpsideDown;
    case InterfaceOrientation::LandscapeLeft:
      return kOrientationLandscapeLeft;
    case InterfaceOrientation::LandscapeRight:
      return kOrientationLandscapeRight;
  }
  return 0;
}

bool allows(ViewController& vc, InterfaceOrientation o) {
  return vc.shouldAutorotate() && (vc.supportedInterfaceOrientations() & maskOf(o)) != 0;
}
}  // namespace

bool Screen::rotate(InterfaceOrientation orientation) {
  if (orientation == orientation_) return true;
  Window* window = Application::sharedApplication().keyWindow();
  if (window && window->rootViewController) {
    // The whole chain is asked before anything changes. A screen that is not full-screen has no
    // say, but those presented over it are still asked.
    for (ViewController* vc = window->rootViewController.get(); vc;
         vc = vc->presentedViewController().get()) {
      const bool decides = vc == window->rootViewController.get() ||
                           vc->modalPresentationStyle == ModalPresentationStyle::FullScreen;
      if (decides && !allows(*vc, orientation)) return false;
    }
  }
  // Must come before the bounds() calls below, which swap the sides by it.
  orientation_ = orientation;
  if (!window) return true;
  window->setFrame(bounds());
  if (auto root = window->rootViewController) {
    root->viewWillTransitionToSize(bounds().size);
    if (root->isViewLoaded()) root->view()->setFrame(bounds());
    window->layoutIfNeeded();
  }
  return true;
}

bool Screen::configure(const std::string& description) {
  std::string d = description;
  if (d == "phone") d = "375x667";
  if (d == "narrow") d = "320x568";
  if (d == "pad") d = "768x1024";
  double w = 0, h = 0;
  char x = 0, rest = 0;
  // The last %c catches leftovers: "375x667" fills three fields, "375x667pt" four and is refused.
  // Writing !(w >= 200) also refuses a NaN.
  if (std::sscanf(d.c_str(), "%lf%c%lf%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
      !(w >= 200) || !(h >= 200) || w > 4096 || h > 4096) {
    return false;
  }
  const bool pad = std::min(w, h) >= 768;
  // The shorter side becomes the width, so "1024x768" is the same tablet as "768x1024".
  configure(Size{std::min(w, h), std::max(w, h)}, 2,
            pad ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone);
  return true;
}

}  // namespace ui
