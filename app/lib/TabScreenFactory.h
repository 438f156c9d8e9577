// The root screen of each tab, one function per tab. The tab bar set-up asks here, so a tab's real
// screen takes its place by changing its function only. Main thread.
#pragma once
#include "platform/foundation/Ref.h"

namespace ui {
class ViewController;
}

class TabScreenFactory {
 public:
  static Ref<ui::ViewController> makeActivitiesScreen();
  static Ref<ui::ViewController> makeHistoryScreen();
  // The Types and Goals roots keep the tab bar when something is pushed onto them.
  static Ref<ui::ViewController> makeCategoriesScreen();
  static Ref<ui::ViewController> makeGoalsScreen();
  static Ref<ui::ViewController> makeMoreScreen();
};
