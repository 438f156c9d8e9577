// The navigation controller of every tab: it rotates as its top screen says, and on a turn it
// gives the left bar button its new height (44 points upright, 32 lying) and tells the top screen.
// Main thread.
#pragma once
#include "platform/uikit/NavigationController.h"

class CustomNavigationController : public ui::NavigationController {
 public:
  using ui::NavigationController::NavigationController;

  bool shouldAutorotate() override;
  unsigned supportedInterfaceOrientations() override;
  void viewWillTransitionToSize(ui::Size size) override;

  // Of a navigation item with exactly two left items (a spacer and a button): the button's
  // custom view keeps its origin and width and takes the height.
  static void updateNavigationItemFrame(ui::NavigationItem& item, double height);
};
