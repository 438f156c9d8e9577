/*
 * Lets the top screen answer the rotation questions, with the base class answering while the stack
 * is empty. On a size change it adjusts the top screen's left bar button before passing the new
 * size on, so that screen's own handler runs after the button has its height.
 */
#include "app/lib/CustomNavigationController.h"

#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Screen.h"

bool CustomNavigationController::shouldAutorotate() {
  auto top = topViewController();
  return top ? top->shouldAutorotate() : ui::NavigationController::shouldAutorotate();
}

unsigned CustomNavigationController::supportedInterfaceOrientations() {
  auto top = topViewController();
  return top ? top->supportedInterfaceOrientations()
             : ui::NavigationController::supportedInterfaceOrientations();
}

void CustomNavigationController::viewWillTransitionToSize(ui::Size size) {
  auto top = topViewController();
  const bool upright = !ui::Screen::mainScreen().isLandscape();
  if (top) updateNavigationItemFrame(top->navigationItem(), upright ? 44 : 32);
  ui::NavigationController::viewWillTransitionToSize(size);
  if (top) top->viewWillTransitionToSize(size);
}

void CustomNavigationController::updateNavigationItemFrame(ui::NavigationItem& item, double height) {
  const auto& left = item.leftBarButtonItems;
  if (left.size() != 2) return;
  ui::View* target = nullptr;
  // If the second item's view is a Button, it is the target, provided the first item has a
  // non-zero width as a spacer. Otherwise a positive width marks the second item as the spacer,
  // and the first item's view is taken.
  auto* second = left[1]->customView.get();
  if (second && second->kind() == "Button") {
    if (left[0]->width != 0) target = second;
  } else if (left[1]->width > 0) {
    target = left[0]->customView.get();
  }
  if (!target) return;
  ui::Rect f = target->frame();
  target->setFrame(ui::Rect(f.x(), f.y(), f.width(), height));
}
