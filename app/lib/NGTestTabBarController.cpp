#include "app/lib/NGTestTabBarController.h"

#include "platform/services/Device.h"
#include "platform/uikit/ImageNamed.h"
#include "theme/ApplicationTheme.h"

namespace {
bool isPortrait(ui::InterfaceOrientation o) {
  return o == ui::InterfaceOrientation::Portrait ||
         o == ui::InterfaceOrientation::PortraitUpsideDown;
}
bool isPad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

NGTestTabBarController::NGTestTabBarController(ItemSizeProvider itemSize)
    : itemSize_(std::move(itemSize)) {
  tabBar.backgroundImage = ui::imageNamed("tb_bkgnd.png");
  setupForInterfaceOrientation(ui::Screen::mainScreen().orientation());
}

void NGTestTabBarController::setTabBarHidden(bool hidden, bool animated) {
  (void)animated;  // the bar never animates
  tabBar.hidden = hidden;
}

void NGTestTabBarController::setupForInterfaceOrientation(ui::InterfaceOrientation orientation) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  theme->updateTabBarImagesForOrientation(orientation);
  position = isPortrait(orientation) ? Position::Bottom : Position::Left;
  centeredLayout = true;
  if (!theme->tabBarBkgndColor)
    tabBar.backgroundImage =
        position == Position::Bottom ? theme->tabBarBkgnd() : theme->tabBarBkgndLandscapeIPad();
  drawGloss = drawItemHighlight = theme->tabTitleColor.has_value();
  if (!theme->tabBarBkgndColor && applyItemImages) applyItemImages();
}

bool NGTestTabBarController::controllerRotatePermission() {
  auto selected = selectedViewController();
  return selected ? selected->shouldAutorotate() : true;
}

bool NGTestTabBarController::shouldAutorotate() { return controllerRotatePermission() && isPad(); }

unsigned NGTestTabBarController::supportedInterfaceOrientations() {
  return isPad() ? ui::kOrientationAll : ui::kOrientationPortrait;
}

void NGTestTabBarController::viewWillTransitionToSize(ui::Size size) {
  ui::TabBarController::viewWillTransitionToSize(size);
  setupForInterfaceOrientation(ui::Screen::mainScreen().orientation());
}

int NGTestTabBarController::preferredStatusBarStyle(bool darkAppearance) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  std::string name = theme->name.value_or("");
  if (darkAppearance && name.find("White") != std::string::npos) return 3;
  if (name == "White" && std::stod("0" + Device::systemVersion()) >= 11) return 0;
  return theme->statusBarDark ? 0 : 1;
}
