// The screens the More tab opens, by class name. Screens that live in other libraries register
// a maker here at start-up; the settings and About screens are built in. A known name without a
// maker opens a placeholder screen; an unknown name opens nothing. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"

namespace ui {
class ViewController;
}

class MoreScreenFactory {
 public:
  using Maker = std::function<Ref<ui::ViewController>()>;

  // The nine class names the More tab can open.
  static const std::vector<std::string>& knownScreens();
  static void registerScreen(const std::string& className, Maker maker);
  static Ref<ui::ViewController> make(const std::string& className);
};
