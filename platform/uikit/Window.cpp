#include "platform/uikit/Window.h"

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"

namespace ui {

Window::Window(Rect frame) : View(frame) {}

void Window::setRootViewController(const Ref<ViewController>& vc) {
  Ref<ViewController> old = rootViewController;
  if (old == vc) return;
  rootViewController = vc;
  if (!visible_) return;
  if (old) old->beginAppearanceTransition(false, false);
  if (vc) {
    vc->view()->setFrame(bounds());
    vc->beginAppearanceTransition(true, false);
  }
  if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
  if (vc) addSubview(vc->view());
  if (old) old->endAppearanceTransition();
  if (vc) vc->endAppearanceTransition();
  AutoreleasePool::autorelease(old);
}

void Window::makeKeyAndVisible() {
  Application::sharedApplication().setKeyWindow(this);
  // Errors shown from now on appear over the screen on top.
  setErrorAlertPresenter(&AlertController::showOnKeyWindow);
  if (visible_) return;
  visible_ = true;
  if (auto root = rootViewController) {
    root->view()->setFrame(bounds());
    addSubview(root->view());
    root->beginAppearanceTransition(true, false);
    root->endAppearanceTransition();
  }
}

bool Window::isKeyWindow() const { return Application::sharedApplication().keyWindow() == this; }

ViewController* Window::topViewController() const {
  return rootViewController ? rootViewController->visibleViewController() : nullptr;
}

void Window::layoutIfNeeded() {
  View::layoutIfNeeded();
  for (ViewController* vc = rootViewController.get(); vc;) {
    vc->layoutIfNeeded();
    ViewController* next = vc->presentedViewController().get();
    if (next && next->isViewLoaded()) next->view()->layoutIfNeeded();
    vc = next;
  }
}

}  // namespace ui
