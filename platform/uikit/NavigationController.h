// A stack of screens, the top one on show under a navigation bar. Pushing and popping drive the
// appearance calls of the screens involved in the platform's order (the new screen loads, the old
// one hears will-disappear, the new one will-appear, then did-disappear and did-appear) while the
// controller is on screen. goBack() is the person's tap on the back button. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/uikit/ViewController.h"

namespace ui {

// The bar's look, read by tests and drawn by nothing else.
struct NavigationBarStyle {
  std::optional<Color> tintColor, barTintColor, titleTextColor;
  Ref<Image> backgroundImage;
  Ref<Image> shadowImage;
  bool translucent = true;
  int barStyle = 0;
};

class NavigationController : public ViewController {
 public:
  NavigationController() = default;
  explicit NavigationController(const Ref<ViewController>& root);
  std::string kind() const override { return "NavigationController"; }

  const std::vector<Ref<ViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(std::vector<Ref<ViewController>> vcs, bool animated = false);
  Ref<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
  void pushViewController(const Ref<ViewController>& vc, bool animated);
  Ref<ViewController> popViewControllerAnimated(bool animated);
  std::vector<Ref<ViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<Ref<ViewController>> popToViewController(ViewController* vc, bool animated);

  bool navigationBarHidden = false;
  void setNavigationBarHidden(bool hidden, bool animated = false) {
    (void)animated;
    navigationBarHidden = hidden;
  }
  bool toolbarHidden = true;
  void setToolbarHidden(bool hidden, bool animated = false) {
    (void)animated;
    toolbarHidden = hidden;
  }
  NavigationBarStyle navigationBar;

  // Delegate callbacks around each change of the top screen.
  std::function<void(NavigationController&, ViewController&, bool animated)> willShowViewController;
  std::function<void(NavigationController&, ViewController&, bool animated)> didShowViewController;

  // What the back button reads for the top screen, or nothing when there is no back button.
  std::optional<std::string> backButtonTitle() const;
  // The person taps the back button.
  bool goBack();

  void loadView() override;
  void viewWillLayoutSubviews() override;
  std::vector<ViewController*> appearanceChildren() const override;
  ViewController* visibleViewController() override;

 private:
  void transition(const Ref<ViewController>& from, const Ref<ViewController>& to, bool animated);
  void install(const Ref<ViewController>& vc);
  std::vector<Ref<ViewController>> stack_;
};

}  // namespace ui
