// The application's tab bar controller: the bar sits at the bottom in portrait and at the left
// side otherwise, tabs change without animation, the theme gives the bar's background and the
// items' images for the orientation, only a pad rotates, and the status-bar style follows the
// theme. The item size comes from the delegate (ZentrelAppDelegate::sizeOfItem). Main thread.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TabBarController.h"

class NGTestTabBarController : public ui::TabBarController {
 public:
  enum class Position { Top, Right, Bottom, Left };

  // The delegate's item-size answer for a bar position.
  using ItemSizeProvider = std::function<ui::Size(Position)>;
  explicit NGTestTabBarController(ItemSizeProvider itemSize);

  Position position = Position::Bottom;
  bool centeredLayout = true;
  bool drawGloss = false;
  bool drawItemHighlight = false;
  double itemPadding = 0;
  bool scrollsToTop = false;
  bool animatesTabChanges = false;
  // The last scroll position saved before a pushed screen hid the bar.
  ui::Point contentOffset;

  // The size of every item for the bar's current position.
  ui::Size itemSize() const { return itemSize_(position); }

  // The bar's height: an item's height at the bottom, the whole screen's at the side.
  double barHeight();

  // Always without animation.
  void setTabBarHidden(bool hidden, bool animated);
  bool isTabBarHidden() const { return tabBar.hidden; }

  // Bar position, background, gloss and item images for the orientation.
  void setupForInterfaceOrientation(ui::InterfaceOrientation orientation);
  // The selected screen's rotation answer.
  bool controllerRotatePermission();
  bool shouldAutorotate() override;
  unsigned supportedInterfaceOrientations() override;
  void viewWillTransitionToSize(ui::Size size) override;

  // 0 default, 1 light content, 3 dark content.
  int preferredStatusBarStyle(bool darkAppearance = false);

  // Keeps a list's scroll position while a pushed screen hides the bar: the list under a screen
  // that hides the bar saves its offset when that screen is pushed and gets it back when the
  // person comes back to it.
  void keepScrollPositions(ui::NavigationController& nav);

  // Applies the theme's normal and selected images to the five tab items (what exists).
  std::function<void()> applyItemImages;

 private:
  ItemSizeProvider itemSize_;
  // The offsets saved per screen (the screen's "attached value").
  std::vector<std::pair<std::weak_ptr<ui::ViewController>, ui::Point>> savedOffsets_;
};
