/*
 * Keeps the selected tab's view inside the container and swaps it when the selection changes. A
 * person's tap enters through tapTab(), which consults the two callbacks around
 * setSelectedIndex(); code that calls the setters directly bypasses them. Both ways of changing
 * the selection wrap the view swap in begin and end appearance calls when the container is on
 * screen. install() does nothing until the container's view is loaded, and loadView() then makes
 * up for it.
 */
#include "platform/uikit/TabBarController.h"

#include "platform/foundation/AutoreleasePool.h"
#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"

namespace ui {

void TabBarController::loadView() {
  ViewController::loadView();
  if (auto sel = selectedViewController()) install(sel);
}

void TabBarController::install(const Ref<ViewController>& vc) {
  if (!isViewLoaded() || !vc) return;
  const Ref<View>& container = view();
  // Asking for the view loads it if need be, so a tab's view is not built before it is first
  // selected.
  Ref<View> v = vc->view();
  v->setFrame(ScreenLayout::tabContent(*this, container->bounds()));
  if (v->superview() != container.get()) container->addSubview(v);
}

void TabBarController::placeSelectedView() {
  auto sel = selectedViewController();
  // Unlike install(), layout leaves a tab whose view is not loaded alone.
  if (!isViewLoaded() || !sel || !sel->isViewLoaded()) return;
  sel->view()->setFrame(ScreenLayout::tabContent(*this, view()->bounds()));
}

void TabBarController::viewWillLayoutSubviews() {
  // The bar may have come or gone (a pushed screen hides it) or the device turned.
  placeSelectedView();
  if (auto sel = selectedViewController(); sel && sel->isViewLoaded()) sel->layoutIfNeeded();
}

std::vector<ViewController*> TabBarController::appearanceChildren() const {
  auto sel = selectedViewController();
  if (!sel) return {};
  return {sel.get()};
}

// A screen presented over the tabs wins over the selected tab; with no tabs the container itself
// is the answer.
ViewController* TabBarController::visibleViewController() {
  if (presentedViewController()) return presentedViewController()->visibleViewController();
  auto sel = selectedViewController();
  return sel ? sel->visibleViewController() : this;
}

void TabBarController::setViewControllers(std::vector<Ref<ViewController>> vcs, bool) {
  Ref<ViewController> from = selectedViewController();
  for (auto& t : tabs_) {
    setParent(*t, nullptr);
    // The pool keeps the old controllers alive past the assignment below, in case one of them is
    // still running the code that led here. Parents are cleared before the new ones are set, so a
    // controller in both lists ends up with this parent.
    AutoreleasePool::autorelease(t);
  }
  tabs_ = std::move(vcs);
  for (auto& t : tabs_) setParent(*t, this);
  selected_ = tabs_.empty() ? -1 : 0;
  Ref<ViewController> to = selectedViewController();
  // When the new first tab is the one already selected, its view stays in place and it gets no
  // appearance calls.
  if (from == to) return;
  bool onScreen = isAppearing();
  if (onScreen && from) from->beginAppearanceTransition(false, false);
  if (onScreen && to) to->beginAppearanceTransition(true, false);
  if (from && from->isViewLoaded()) {
    FirstResponder::resignWithin(*from->view());
    from->view()->removeFromSuperview();
  }
  install(to);
  if (onScreen && from) from->endAppearanceTransition();
  if (onScreen && to) to->endAppearanceTransition();
}

Ref<ViewController> TabBarController::selectedViewController() const {
  if (selected_ < 0 || selected_ >= int(tabs_.size())) return nullptr;
  return tabs_[size_t(selected_)];
}

void TabBarController::setSelectedIndex(int index) {
  if (index < 0 || index >= int(tabs_.size()) || index == selected_) return;
  Ref<ViewController> from = selectedViewController();
  Ref<ViewController> to = tabs_[size_t(index)];
  bool onScreen = isAppearing();
  // Loads the view first, so that loading is over before the controller is told it will appear.
  to->view();
  if (onScreen && from) from->beginAppearanceTransition(false, false);
  if (onScreen) to->beginAppearanceTransition(true, false);
  selected_ = index;
  if (from && from->isViewLoaded()) {
    // Editing within the old tab ends while its view is still in the hierarchy.
    FirstResponder::resignWithin(*from->view());
    from->view()->removeFromSuperview();
  }
  install(to);
  if (onScreen && from) from->endAppearanceTransition();
  if (onScreen) to->endAppearanceTransition();
}

// A controller that is not among the tabs leaves the selection unchanged.
void TabBarController::setSelectedViewController(const Ref<ViewController>& vc) {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i] == vc) setSelectedIndex(int(i));
  }
}

bool TabBarController::tapTab(int index) {
  if (index < 0 || index >= int(tabs_.size()) || tabBar.hidden) return false;
  Ref<ViewController> to = tabs_[size_t(index)];
  if (!to->tabBarItem().enabled) return false;
  AutoreleasePool::Scope event;
  if (shouldSelectViewController && !shouldSelectViewController(*this, *to)) return false;
  // A tap on the current tab takes its navigation stack back to the root; didSelectViewController
  // is still called afterwards.
  if (index == selected_) {
    if (auto* nav = dynamic_cast<NavigationController*>(to.get()))
      nav->popToRootViewControllerAnimated(true);
  } else {
    setSelectedIndex(index);
  }
  if (didSelectViewController) didSelectViewController(*this, *to);
  return true;
}

// Takes the whole stack into account, not just its top: with root, A and B, a flag on A hides the
// bar while B shows. The root's own flag is ignored.
bool TabBarController::isTabBarVisible() {
  if (tabBar.hidden) return false;
  auto sel = selectedViewController();
  if (auto* nav = dynamic_cast<NavigationController*>(sel.get())) {
    const auto& stack = nav->viewControllers();
    // The platform hides the bar when any screen above the root asks for it.
    for (size_t i = 1; i < stack.size(); ++i) {
      if (stack[i]->hidesBottomBarWhenPushed) return false;
    }
  }
  return true;
}

}  // namespace ui
