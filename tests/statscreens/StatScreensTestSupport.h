// Shared set-up of the statistics and goal screen tests: the statistics fixture (a fresh database,
// one-line types and activities) plus a window with a navigation controller and helpers to tap
// bar items and answer the alert a screen presents.
#pragma once
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"
#include "tests/statistics/StatisticsTestSupport.h"

class StatScreensTest : public StatisticsTest {
 protected:
  Ref<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
  Ref<ui::NavigationController> nav;

  template <class T>
  Ref<T> show(Ref<T> root) {
    nav = std::make_shared<ui::NavigationController>(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    return root;
  }

  template <class T>
  Ref<T> top() const {
    return std::dynamic_pointer_cast<T>(nav->topViewController());
  }

  // Taps the last (the real, after any fixed space) item of a bar side.
  static bool tapItem(const std::vector<Ref<ui::BarButtonItem>>& items) {
    return !items.empty() && items.back()->tap();
  }

  // The alert or action sheet presented over the screen's presentation chain now, if any.
  static Ref<ui::AlertController> presentedAlert(ui::ViewController& screen) {
    Ref<ui::ViewController> shown = screen.presentedViewController();
    while (shown && shown->presentedViewController()) shown = shown->presentedViewController();
    return std::dynamic_pointer_cast<ui::AlertController>(shown);
  }
};
