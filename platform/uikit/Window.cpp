/*
 * Ties a root screen's view and appearance calls to the window, and works out the frames of the
 * screens presented over it. Until makeKeyAndVisible() runs, a root that is set is merely stored;
 * afterwards a new one is swapped in with paired appearance calls. Layout starts at the root and
 * follows the chain of presented screens, giving each loaded one its frame before the window's own
 * views are laid out.
 */
#include "platform/uikit/Window.h"

#include <algorithm>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/TabBarController.h"

namespace ui {

Window::Window(Rect frame) : View(frame) {}

void Window::setRootViewController(const Ref<ViewController>& vc) {
  Ref<ViewController> old = rootViewController;
  if (old == vc) return;
  rootViewController = vc;
  if (!visible_) return;
  // Both screens get their will calls before the views change and their did calls after, so
  // neither hears that it appeared or disappeared while the swap is half done.
  if (old) old->beginAppearanceTransition(false, false);
  if (vc) {
    vc->view()->setFrame(bounds());
    vc->beginAppearanceTransition(true, false);
  }
  if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
  if (vc) addSubview(vc->view());
  if (old) old->endAppearanceTransition();
  if (vc) vc->endAppearanceTransition();
  // Holds the old screen until the pool drains, since the code that asked for the swap may be
  // running in one of its own methods.
  AutoreleasePool::autorelease(old);
}

void Window::makeKeyAndVisible() {
  Application::sharedApplication().setKeyWindow(this);
  // Errors shown from now on appear over the screen on top.
  setErrorAlertPresenter(&AlertController::showOnKeyWindow);
  // A repeated call takes the key window again but does not make the root appear twice.
  if (visible_) return;
  visible_ = true;
  if (auto root = rootViewController) {
    root->view()->setFrame(bounds());
    addSubview(root->view());
    root->beginAppearanceTransition(true, false);
    root->endAppearanceTransition();
  }
}

EdgeInsets Window::safeAreaInsets() const { return Screen::mainScreen().safeAreaInsets(); }

bool Window::isKeyWindow() const { return Application::sharedApplication().keyWindow() == this; }

ViewController* Window::topViewController() const {
  return rootViewController ? rootViewController->visibleViewController() : nullptr;
}

void Window::layoutIfNeeded() {
  // Containers first: they give their screens the frames the views then lay out in.
  for (ViewController* vc = rootViewController.get(); vc;) {
    vc->layoutIfNeeded();
    ViewController* next = vc->presentedViewController().get();
    if (next && next->isViewLoaded()) {
      next->view()->setFrame(presentedFrame(*next));
      next->layoutIfNeeded();
    }
    vc = next;
  }
  View::layoutIfNeeded();
}

Rect Window::popoverFrame(ViewController& vc) {
  const auto& p = vc.popoverPresentation;
  Size size = p.contentSize;
  if (size.width <= 0 || size.height <= 0) size = vc.view()->frame().size;
  Rect screen = bounds();
  Rect anchor(screen.midX(), screen.midY(), 0, 0);
  if (auto source = p.sourceView.lock()) anchor = source->convertRect(p.sourceRect);
  double status = ScreenRenderer::statusBarHeight(*this);
  // Centred on the anchor, then held inside the margins: on a screen 768 wide, a popover 320 wide
  // anchored at 700 would start at 540 and is moved to 438. The inner max keeps the upper limit
  // from falling below the lower one, which std::clamp does not allow.
  double x = std::clamp(anchor.midX() - size.width / 2, kPopoverMargin,
                        std::max(kPopoverMargin, screen.width() - size.width - kPopoverMargin));
  double y = anchor.maxY() + kPopoverArrowHeight;
  // Too low to open downwards in full: it rises, keeping clear of the status bar.
  if (y + size.height > screen.height() - kPopoverMargin)
    y = std::max(status + kPopoverMargin, screen.height() - kPopoverMargin - size.height);
  return Rect(x, y, size.width, size.height);
}

Rect Window::presentedFrame(ViewController& vc) {
  if (ScreenLayout::isTabletPopover(vc)) return popoverFrame(vc);
  // A container covers the screen and places its screens below the status bar itself; a plain
  // screen is shown below the status bar.
  if (dynamic_cast<NavigationController*>(&vc) || dynamic_cast<TabBarController*>(&vc))
    return bounds();
  double status = ScreenRenderer::statusBarHeight(*this);
  return Rect(0, status, bounds().width(), bounds().height() - status);
}

}  // namespace ui
