/*
 * Builds a new root controller on each call and returns it as the base type, so the tab bar
 * set-up, which wraps it in a navigation controller, needs none of the concrete screen headers.
 */
#include "app/lib/TabScreenFactory.h"

#include <memory>

#include "Classes/UI/Activity/ActivitiesController.h"
#include "Classes/UI/Logs/HistoryViewController.h"
#include "Classes/UI/More/Settings/SMoreController.h"
#include "types/CategoriesController.h"
#include "statistics/GoalsController.h"

Ref<ui::ViewController> TabScreenFactory::makeActivitiesScreen() {
  return std::make_shared<ActivitiesController>();
}

Ref<ui::ViewController> TabScreenFactory::makeHistoryScreen() {
  return std::make_shared<HistoryViewController>();
}

Ref<ui::ViewController> TabScreenFactory::makeCategoriesScreen() {
  auto screen = std::make_shared<CategoriesController>();
  // Set before the screen is handed out, so it already holds at the first push.
  screen->hidesBottomBarWhenPushed = false;
  return screen;
}

Ref<ui::ViewController> TabScreenFactory::makeGoalsScreen() {
  auto screen = std::make_shared<GoalsController>();
  screen->hidesBottomBarWhenPushed = false;
  return screen;
}

Ref<ui::ViewController> TabScreenFactory::makeMoreScreen() {
  return std::make_shared<SMoreController>();
}
