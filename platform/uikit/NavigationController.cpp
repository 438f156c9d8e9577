/*
 * Keeps a stack of screens and shows the view of the last one inside its own. Push, pop and
 * replacement first change the stack and then go through transition(), which swaps the views and
 * makes the appearance and delegate calls in order. install() places the top screen's view and
 * also runs on each layout pass, so it must be harmless to repeat. Before this controller's view
 * is loaded, only the stack changes and loadView() installs whatever is on top by then.
 */
#include "platform/uikit/NavigationController.h"

#include <algorithm>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/TabBarController.h"

namespace ui {

NavigationController::NavigationController(const Ref<ViewController>& root) {
  if (root) {
    stack_.push_back(root);
    setParent(*root, this);
  }
}

void NavigationController::loadView() {
  ViewController::loadView();
  if (auto top = topViewController()) install(top);
}

void NavigationController::install(const Ref<ViewController>& vc) {
  // Asking for view() here would load the container too early, so an unloaded controller waits for
  // loadView().
  if (!isViewLoaded() || !vc) return;
  const Ref<View>& container = view();
  Ref<View> v = vc->view();
  // The screen shown may hide or show the tab bar around this controller.
  if (TabBarController* tabs = tabBarController()) tabs->placeSelectedView();
  // Below the status bar and the navigation bar, as the renderer shows it.
  v->setFrame(ScreenLayout::navigationContent(*this, container->bounds(),
                                                     ScreenRenderer::statusBarHeight()));
  // Added only when it is not there yet, since layout passes come through here again and again.
  if (v->superview() != container.get()) container->addSubview(v);
}

void NavigationController::viewWillLayoutSubviews() {
  auto top = topViewController();
  if (!top || !top->isViewLoaded()) return;
  // Places the top view afresh before its own layout, so the child lays out at its current size.
  install(top);
  top->layoutIfNeeded();
}

// Only the top screen is listed; the covered ones are not on show and should not hear of
// appearance changes.
std::vector<ViewController*> NavigationController::appearanceChildren() const {
  if (stack_.empty()) return {};
  return {stack_.back().get()};
}

// Follows the chain to its end: a presented controller wins over the stack, then the top screen is
// asked in turn, and an empty stack answers with this controller.
ViewController* NavigationController::visibleViewController() {
  if (presentedViewController()) return presentedViewController()->visibleViewController();
  auto top = topViewController();
  return top ? top->visibleViewController() : this;
}

void NavigationController::transition(const Ref<ViewController>& from,
                                      const Ref<ViewController>& to, bool animated) {
  // Read once, so that every begin call below gets its matching end call even if a callback
  // changes the state in between.
  bool onScreen = isAppearing();
  if (to) to->view();  // loads first, as on the platform
  if (to && willShowViewController) willShowViewController(*this, *to, animated);
  if (onScreen && from != to) {
    if (from) from->beginAppearanceTransition(false, animated);
    if (to) to->beginAppearanceTransition(true, animated);
  }
  if (from && from != to && from->isViewLoaded()) {
    // Focus is given up while the old view is still in the hierarchy.
    FirstResponder::resignWithin(*from->view());
    from->view()->removeFromSuperview();
  }
  // The views change hands between the begin and end calls, so will-appear comes before the new
  // view is placed and did-appear after. With no new screen this does nothing.
  install(to);
  if (onScreen && from != to) {
    if (from) from->endAppearanceTransition();
    if (to) to->endAppearanceTransition();
  }
  if (to && didShowViewController) didShowViewController(*this, *to, animated);
}

void NavigationController::pushViewController(const Ref<ViewController>& vc, bool animated) {
  // A controller may be in the stack only once; pushing it again is ignored.
  if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) return;
  Ref<ViewController> from = topViewController();
  stack_.push_back(vc);
  setParent(*vc, this);
  transition(from, vc, animated);
}

Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  // The root is never popped.
  if (stack_.size() < 2) return nullptr;
  Ref<ViewController> from = stack_.back();
  stack_.pop_back();
  transition(from, stack_.back(), animated);
  // The parent is cleared only after the transition, so the leaving screen still has it while it
  // hears its disappearance calls.
  setParent(*from, nullptr);
  AutoreleasePool::autorelease(from);
  return from;
}

std::vector<Ref<ViewController>> NavigationController::popToViewController(ViewController* vc,
                                                                           bool animated) {
  auto it = std::find_if(stack_.begin(), stack_.end(),
                         [vc](const Ref<ViewController>& c) { return c.get() == vc; });
  // Nothing to do when vc is not in the stack or is already on top.
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  // Copied before the erase, which drops the stack's own references. Popping to B in A, B, C, D
  // returns C and D, and only D, the one on show, gets disappearance calls.
  std::vector<Ref<ViewController>> popped(it + 1, stack_.end());
  Ref<ViewController> from = stack_.back();
  stack_.erase(it + 1, stack_.end());
  transition(from, stack_.back(), animated);
  for (auto& p : popped) {
    setParent(*p, nullptr);
    AutoreleasePool::autorelease(p);
  }
  return popped;
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated) {
  if (stack_.empty()) return {};
  return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<Ref<ViewController>> vcs, bool animated) {
  // Holds the old top for the transition, as the stack lets go of it below.
  Ref<ViewController> from = topViewController();
  for (auto& old : stack_) {
    // Screens found in both lists keep their parent and are not released.
    if (std::find(vcs.begin(), vcs.end(), old) == vcs.end()) {
      setParent(*old, nullptr);
      AutoreleasePool::autorelease(old);
    }
  }
  stack_ = std::move(vcs);
  for (auto& vc : stack_) setParent(*vc, this);
  // If the top screen stays the same there are no appearance calls, but the two delegate callbacks
  // still run. An empty list just takes the old view away.
  transition(from, topViewController(), animated);
}

std::optional<std::string> NavigationController::backButtonTitle() const {
  if (stack_.size() < 2) return std::nullopt;
  const auto& top = stack_.back();
  if (top->navigationItem().hidesBackButton) return std::nullopt;
  // Left items take the back button's place unless the item says they stand beside it.
  if (!top->navigationItem().leftBarButtonItems.empty() &&
      !top->navigationItem().leftItemsSupplementBackButton) {
    return std::nullopt;
  }
  // The text comes from the screen below: its back item's title first, then its own title, then
  // "Back".
  auto& prev = stack_[stack_.size() - 2]->navigationItem();
  if (prev.backBarButtonItem && !prev.backBarButtonItem->title.empty()) {
    return prev.backBarButtonItem->title;
  }
  if (!prev.title.empty()) return prev.title;
  return std::string("Back");
}

bool NavigationController::goBack() {
  // The title doubles as the test for a button to tap, so a hidden back button also blocks this
  // way back.
  if (!backButtonTitle()) return false;
  // Opened before the pop, so that the screen it autoreleases falls into this scope.
  AutoreleasePool::Scope event;
  return popViewControllerAnimated(true) != nullptr;
}

}  // namespace ui
