#include "platform/uikit/HomeScreen.h"

#include <algorithm>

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

Ref<View>& current() {
  static auto* made = [] {
    auto* v = new Ref<View>();
    SharedInstances::registerReset([v] { v->reset(); });
    return v;
  }();
  return *made;
}

}  // namespace

bool HomeScreen::isShown() {
  return !LockScreen::isLocked() &&
         Application::sharedApplication().applicationState() == ApplicationState::Background;
}

View& HomeScreen::view(Rect bounds) {
  auto root = std::make_shared<View>(Rect(Point{}, bounds.size));
  root->backgroundColor = Color::colorWithRed(0.16, 0.24, 0.36);
  // The first place of the icon grid, below the status bar.
  const double top = std::max(20.0, Screen::mainScreen().safeAreaInsets().top) + 16;
  const double cell = 84;
  const Rect place(bounds.width() > 500 ? 40 : 14, top, cell, kIconSize + 24);
  auto icon = std::make_shared<Button>(ButtonType::Custom, place);
  const std::string name = Bundle::displayName();
  icon->accessibilityLabel = name;
  auto image = std::make_shared<ImageView>(Rect((cell - kIconSize) / 2, 0, kIconSize, kIconSize));
  image->image = imageNamed(Application::sharedApplication().alternateIconName().value_or("AppIcon"));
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
  // The Live Activities of the application that went away, in the island over the icons.
  if (Ref<View> island = DynamicIsland::view(bounds)) root->addSubview(island);
  current() = root;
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
  if (isShown()) return current().get();
  return nullptr;
}

}  // namespace ui
