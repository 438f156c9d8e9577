#include "platform/uikit/HomeScreen.h"

#include <algorithm>
#include <string>

#include "platform/foundation/SharedInstances.h"
#include "platform/services/Bundle.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/DynamicIsland.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/Screen.h"

namespace ui {

namespace {

// The home screen on show and what it was made from: it is made again only when one changes.
struct Shown {
  Ref<View> view;
  Size size;
  std::string icon, name;
  Ref<View> island;
};

Shown& current() {
  static auto* made = [] {
    auto* v = new Shown();
    SharedInstances::registerReset([v] { *v = Shown(); });
    return v;
  }();
  return *made;
}

// The Live Activities of the application that went away, in the island over the icons: the
// island as it stands now, in place of the one shown before.
void showIsland(Shown& shown, Rect bounds) {
  if (shown.island) shown.island->removeFromSuperview();
  shown.island = DynamicIsland::view(bounds);
  if (shown.island) shown.view->addSubview(shown.island);
}

}  // namespace

bool HomeScreen::isShown() {
  return !LockScreen::isLocked() &&
         Application::sharedApplication().applicationState() == ApplicationState::Background;
}

View& HomeScreen::view(Rect bounds) {
  Shown& shown = current();
  const std::string iconName =
      Application::sharedApplication().alternateIconName().value_or("AppIcon");
  const std::string name = Bundle::displayName();
  // The one on show stays while it shows the same: a touch on it keeps the view it found.
  if (shown.view && shown.size == bounds.size && shown.icon == iconName && shown.name == name) {
    showIsland(shown, bounds);
    return *shown.view;
  }
  auto root = std::make_shared<View>(Rect(Point{}, bounds.size));
  root->backgroundColor = Color::colorWithRed(0.16, 0.24, 0.36);
  // The first place of the icon grid, below the status bar.
  const double top = std::max(20.0, Screen::mainScreen().safeAreaInsets().top) + 16;
  const double cell = 84;
  const Rect place(bounds.width() > 500 ? 40 : 14, top, cell, kIconSize + 24);
  auto icon = std::make_shared<Button>(ButtonType::Custom, place);
  icon->accessibilityLabel = name;
  auto image = std::make_shared<ImageView>(Rect((cell - kIconSize) / 2, 0, kIconSize, kIconSize));
  image->image = imageNamed(iconName);
  image->userInteractionEnabled = false;
  icon->addSubview(image);
  auto title = std::make_shared<Label>(Rect(0, kIconSize + 5, cell, 16));
  title->text = name;
  title->font = Font::systemFontOfSize(12);
  title->textColor = Color::whiteColor();
  title->textAlignment = TextAlignment::Center;
  title->userInteractionEnabled = false;
  icon->addSubview(title);
  icon->addTarget(kTouchUpInside,
                  [](Control&) { Application::sharedApplication().enterForeground(); });
  root->addSubview(icon);
  shown = Shown{root, bounds.size, iconName, name, nullptr};
  showIsland(shown, bounds);
  return *root;
}

View* HomeScreen::cover(Rect bounds) {
  if (isShown()) return &view(bounds);
  DynamicIsland::rest();  // only the home screen shows the island's presentations
  if (LockScreen::isLocked()) return &LockScreen::view(bounds);
  return nullptr;
}

View* HomeScreen::coverShown() {
  if (LockScreen::isLocked()) return LockScreen::shown();
  if (isShown()) return current().view.get();
  return nullptr;
}

}  // namespace ui
