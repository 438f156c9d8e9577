// A small demonstration screen set for the shell and its tests: a tab bar with a list (a table in
// a navigation controller: rows that open a detail screen, a switch row, an add button, swipe to
// delete) and an about tab. The detail screen has a name field and a button that asks, in an
// alert, whether to greet. Main thread only.
#pragma once
#include "platform/uikit/ViewController.h"

namespace ui {

class DemoScreen {
 public:
  // The root screen: a tab bar controller with "List" and "About".
  static Ref<ViewController> makeRoot();
};

}  // namespace ui
