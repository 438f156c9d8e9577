// Tabs of screens, one on show. Selecting a tab drives the appearance calls of the screens it
// swaps while the controller is on screen. tapTab() is the person's tap on a tab: the delegate
// may refuse it, and tapping the selected tab of a navigation controller pops it to its root.
// Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/uikit/ViewController.h"

namespace ui {

struct TabBarStyle {
  std::optional<Color> tintColor, barTintColor, unselectedItemTintColor;
  Ref<Image> backgroundImage, selectionIndicatorImage, shadowImage;
  bool hidden = false;
};

class TabBarController : public ViewController {
 public:
  std::string kind() const override { return "TabBarController"; }

  const std::vector<Ref<ViewController>>& viewControllers() const { return tabs_; }
  void setViewControllers(std::vector<Ref<ViewController>> vcs, bool animated = false);
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  Ref<ViewController> selectedViewController() const;
  void setSelectedViewController(const Ref<ViewController>& vc);

  TabBarStyle tabBar;

  std::function<bool(TabBarController&, ViewController&)> shouldSelectViewController;
  std::function<void(TabBarController&, ViewController&)> didSelectViewController;

  // The person taps the tab at `index`.
  bool tapTab(int index);
  // Whether the tab bar shows (hidden under a pushed screen that asks for it).
  bool isTabBarVisible();
  // Sizes the selected screen's view to the area the bar leaves (after the bar came or went).
  void placeSelectedView();

  void loadView() override;
  void viewWillLayoutSubviews() override;
  std::vector<ViewController*> appearanceChildren() const override;
  ViewController* visibleViewController() override;

 private:
  void install(const Ref<ViewController>& vc);
  std::vector<Ref<ViewController>> tabs_;
  int selected_ = -1;
};

}  // namespace ui
