// The window: it holds the root screen and shows it. makeKeyAndVisible() makes it the
// application's key window and makes the root screen appear; replacing the root of a visible
// window swaps the screens' appearance. Main thread only.
#pragma once
#include "platform/uikit/View.h"
#include "platform/uikit/ViewController.h"

namespace ui {

class Window : public View {
 public:
  explicit Window(Rect frame);
  std::string kind() const override { return "Window"; }

  Ref<ViewController> rootViewController;
  void setRootViewController(const Ref<ViewController>& vc);
  void makeKeyAndVisible();
  bool isKeyWindow() const;
  bool isVisible() const { return visible_; }

  // The screen on top: the root's visible screen, following containers and presentations.
  ViewController* topViewController() const;
  void layoutIfNeeded();

  // The area the device's notch, island or home indicator leaves free (zero on older devices);
  // set by whoever sets up the device.
  EdgeInsets safeAreaInsets;

 private:
  bool visible_ = false;
};

}  // namespace ui
