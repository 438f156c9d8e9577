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

  // Where a screen presented in this window shows: a popover on a tablet below the rectangle it
  // points at (its arrow kArrowHeight points tall), kept kMargin inside the screen; other
  // containers over the whole screen, other screens below the status bar.
  Rect presentedFrame(ViewController& vc);
  static constexpr double kPopoverArrowHeight = 13;
  static constexpr double kPopoverMargin = 10;

  // The edges the device's notch, island and home indicator keep (zero on older devices and
  // tablets): the screen's, as the window covers it.
  EdgeInsets safeAreaInsets() const;

 private:
  Rect popoverFrame(ViewController& vc);
  bool visible_ = false;
};

}  // namespace ui
