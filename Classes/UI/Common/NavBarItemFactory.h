// Every left and right navigation-bar item of the application. Each factory returns the array for
// leftBarButtonItems / rightBarButtonItems: as a rule a fixed space (negative widths pull the
// button towards the bar's edge) followed by the button. Flat themes get plain or system items
// tinted with the theme's item colour; older themes get custom buttons drawn with the theme's
// images. The action runs when the person taps the item. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/uikit/BarButtonItem.h"

class AbstractViewController;

class NavBarItemFactory {
 public:
  using Items = std::vector<Ref<ui::BarButtonItem>>;
  using Action = std::function<void()>;

  static Items backButtonWithTitle(const std::string& title, Action action);
  // The same, running the screen's onCancel.
  static Items backButtonWithTitle(const std::string& title, AbstractViewController& target);
  static Items blueButtonWithTitle(const std::string& title, Action action);
  static Items simpleButtonWithTitle(const std::string& title, Action action);
  static Items addButtonWithTarget(Action action);
  static Items searchButtonWithTarget(Action action);
  static Items backButtonWithTarget(Action action);
  static Items settingsButtonWithTarget(Action action);
  static Items settingsRightButtonWithTarget(Action action);
  static Items backButtonOptionallyWithTitle(const std::string& title, Action action);

  // A fixed space of the given width.
  static Ref<ui::BarButtonItem> space(double width);
};
