// The navigation controller of every tab: it rotates as its top screen says. Main thread.
#pragma once
#include "platform/uikit/NavigationController.h"

class CustomNavigationController : public ui::NavigationController {
 public:
  using ui::NavigationController::NavigationController;

  bool shouldAutorotate() override;
  unsigned supportedInterfaceOrientations() override;
};
