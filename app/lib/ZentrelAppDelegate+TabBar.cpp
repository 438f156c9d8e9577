// The tabs: which exist (screen width, idiom, the third-tab setting), their titles and themed
// images, and the size of an item.
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "app/lib/TabScreenFactory.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "platform/foundation/Localization.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"
#include "theme/ApplicationTheme.h"

namespace {

// Gives a root screen its own navigation controller with an empty bar item. initTabBarImages()
// fills in the title and images later, so the same code serves the start and a change of theme.
Ref<CustomNavigationController> makeTab(const Ref<ui::ViewController>& root) {
  auto nav = std::make_shared<CustomNavigationController>(root);
  nav->tabBarItem() = ui::TabBarItem{};
  return nav;
}

}  // namespace

// Needs the window and the user data first, since it reads the third-tab setting and installs the
// window's root controller. The launch code calls it after its window and data layer steps.
void ZentrelAppDelegate::initTabBar() {
  activityNavigationController = makeTab(TabScreenFactory::makeActivitiesScreen());
  logsNavigationController = makeTab(TabScreenFactory::makeHistoryScreen());
  categoriesNavigationController = makeTab(TabScreenFactory::makeCategoriesScreen());
  moreNavigationController = makeTab(TabScreenFactory::makeMoreScreen());
  std::vector<Ref<ui::ViewController>> tabs = {
      activityNavigationController, logsNavigationController, categoriesNavigationController,
      moreNavigationController};

  ui::Screen& screen = ui::Screen::mainScreen();
  bool phone = screen.idiom() == ui::UserInterfaceIdiom::Phone;
  double width = screen.bounds().width();
  Ref<User> user = UserService::sharedInstance().user();
  goalsNavigationController = makeTab(TabScreenFactory::makeGoalsScreen());
  // A phone narrower than 370 points gets four tabs, everything else five. At 320 points the
  // setting decides whether Goals or Types takes the third place; at 375 both are shown.
  if (phone && width < 370) {
    // Types keeps its controller even when Goals takes its place, but an unused Goals controller
    // is dropped, hence the null checks here and in initTabBarImages().
    if (user->thirdTab == ThirdTabTypeGoals)
      tabs[2] = goalsNavigationController;
    else
      goalsNavigationController = nullptr;
  } else {
    // Two before the end is the place ahead of Types: Activities, History, Types, More becomes
    // Activities, History, Goals, Types, More.
    tabs.insert(tabs.end() - 2, goalsNavigationController);
  }
  for (auto& nav :
       {activityNavigationController, logsNavigationController, categoriesNavigationController,
        goalsNavigationController, moreNavigationController})
    if (nav) nav->navigationBar.backgroundImage = navigationBarBackgroundImage();

  // At launch the tab bar controller does not exist yet, so this fills only the items; the look of
  // the bar itself is set further down.
  initTabBarImages();

  tabBarController = std::make_shared<NGTestTabBarController>(
      [this](NGTestTabBarController::Position position) { return sizeOfItem(position); });
  tabBarController->applyItemImages = [this] { initTabBarImages(); };
  tabBarController->setViewControllers(tabs);
  for (auto& tab : tabs)
    if (auto* nav = dynamic_cast<ui::NavigationController*>(tab.get()))
      tabBarController->keepScrollPositions(*nav);

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->tabBarBkgndColor) {
    tabBarController->tabBar.barTintColor = theme->tabBarBkgndColor;
  } else {
    // The taller-screen image is optional in a theme; without it the ordinary background is used.
    Ref<ui::Image> x = ApplicationTheme::isIphoneX() ? theme->tabBarBkgndX() : nullptr;
    tabBarController->tabBar.backgroundImage = x ? x : theme->tabBarBkgnd();
  }
  tabBarController->tabBar.shadowImage = theme->tabBarShadow;

  window->setRootViewController(tabBarController);

  UserService& users = UserService::sharedInstance();
  // The launch code tests the same flag before it calls this method, to sign a new installation
  // out. Setting it any earlier would skip that step.
  if (!user->runBefore) {
    // A lock left in the keychain by an earlier installation is turned off.
    passcodeLock.clean();
    user->runBefore = true;
    users.updateUser(user);
  }
  UsageAnalytics::second().track(
      "DidFinishLaunching", Value(Value::Dictionary{
                                {"PauseEnabled", Value(user->pauseEnabled)},
                                {"GroupsEnabled", Value(user->groupsEnabled)},
                                {"Warnings", Value(user->warnOnStartStopActivity)},
                                {"Theme", Value(theme->name.value_or(""))},
                                {"FirstDayOfWeek", Value(int64_t(user->firstDayOfWeek))},
                                {"ActionOnStart", Value(int64_t(user->actionOnStartNewActivity))},
                                {"TimePrecision", Value(int64_t(user->timePickerPrecision))},
                            }));
}

// Refreshes the items of the existing controllers without rebuilding the tabs. It runs at set-up,
// after a theme update and whenever the tab bar controller calls applyItemImages.
void ZentrelAppDelegate::initTabBarImages() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  ui::InterfaceOrientation orientation = ui::Screen::mainScreen().orientation();
  // Comes before the images are read below, so that they match the current orientation.
  theme->updateTabBarImagesForOrientation(orientation);

  struct Tab {
    Ref<CustomNavigationController> nav;
    const char* titleKey;
    Ref<ui::Image> normal, selected;
  };
  Tab tabs[] = {
      {activityNavigationController, "Activities", theme->activitiesTabImageNormal(),
       theme->activitiesTabImageSelected()},
      {logsNavigationController, "History", theme->logsTabImageNormal(),
       theme->logsTabImageSelected()},
      {categoriesNavigationController, "tab.category", theme->categoriesTabImageNormal(),
       theme->categoriesTabImageSelected()},
      {moreNavigationController, "More", theme->moreTabImageNormal(),
       theme->moreTabImageSelected()},
      {goalsNavigationController, "Goals", theme->goalsTabImageNormal(),
       theme->goalsTabImageSelected()},
  };
  // Themes without a title colour show image-only items.
  bool titled = theme->tabTitleColor.has_value();
  for (Tab& tab : tabs) {
    if (!tab.nav) continue;
    ui::TabBarItem& item = tab.nav->tabBarItem();
    item.title = titled ? LocalizedString(tab.titleKey) : "";
    // An image-only item is still named by what it opens (read out by accessibility, and by
    // the text screen), never by its image's file name.
    item.accessibilityLabel = LocalizedString(tab.titleKey);
    item.image = tab.normal;
    item.selectedImage = tab.selected;
  }

  if (tabBarController) {
    // A theme with a bar colour is drawn in it, also when the theme before it had an image.
    bool portrait = orientation == ui::InterfaceOrientation::Portrait ||
                    orientation == ui::InterfaceOrientation::PortraitUpsideDown;
    // Assigned even when the theme has no bar colour, so that the colour of the theme before it
    // does not stay.
    tabBarController->tabBar.barTintColor = theme->tabBarBkgndColor;
    tabBarController->tabBar.backgroundImage =
        theme->tabBarBkgndColor ? nullptr
        : portrait              ? theme->tabBarBkgnd()
                                : theme->tabBarBkgndLandscapeIPad();
    // The line over the bar is the theme's too, as at start.
    tabBarController->tabBar.shadowImage = theme->tabBarShadow;
  }
}

// The tab bar controller asks for this through the callback given in initTabBar(), so the answer
// follows the current theme and screen width.
ui::Size ZentrelAppDelegate::sizeOfItem(NGTestTabBarController::Position position) const {
  using P = NGTestTabBarController::Position;
  if (position == P::Left || position == P::Right) return {80, 60};
  // Both conditions are needed: without the theme's own image for this screen the item keeps the
  // ordinary height of 49 instead of 69.
  if (ApplicationTheme::isIphoneX() && ApplicationTheme::currentTheme()->tabBarBkgndX())
    return {75, 69};
  double width = ui::Screen::mainScreen().bounds().width();
  // At 375 points five items of 75 fill the width exactly, where five of 80 would need 400. At 320
  // points the four tabs of a narrow phone fit at 80 each.
  if (width > 370 && width < 380) return {75, 49};
  return {80, 49};
}
