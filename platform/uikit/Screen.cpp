#include "platform/uikit/Screen.h"

#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Application.h"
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

void Screen::configure(Size portraitSize, double scale, UserInterfaceIdiom idiom) {
  portrait_ = portraitSize;
  scale_ = scale;
  idiom_ = idiom;
  orientation_ = InterfaceOrientation::Portrait;
}

void Screen::rotate(InterfaceOrientation orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  Window* window = Application::sharedApplication().keyWindow();
  if (!window) return;
  window->setFrame(bounds());
  if (auto root = window->rootViewController) {
    root->viewWillTransitionToSize(bounds().size);
    if (root->isViewLoaded()) root->view()->setFrame(bounds());
    window->layoutIfNeeded();
  }
}

}  // namespace ui
