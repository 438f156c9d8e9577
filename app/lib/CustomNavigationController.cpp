#include "app/lib/CustomNavigationController.h"

bool CustomNavigationController::shouldAutorotate() {
  auto top = topViewController();
  return top ? top->shouldAutorotate() : ui::NavigationController::shouldAutorotate();
}

unsigned CustomNavigationController::supportedInterfaceOrientations() {
  auto top = topViewController();
  return top ? top->supportedInterfaceOrientations()
             : ui::NavigationController::supportedInterfaceOrientations();
}
