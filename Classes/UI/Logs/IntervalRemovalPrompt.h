// The question both history lists ask before a swiped interval goes, when the user wants to be
// warned: "Delete time interval?" with Cancel and Delete. Without the warning the removal runs at
// once. Main thread only.
#pragma once
#include <functional>

#include "platform/foundation/Ref.h"

class User;
namespace ui {
class ViewController;
}

class IntervalRemovalPrompt {
 public:
  // `remove` runs now, or on Delete; `presenter` shows the question and must outlive it.
  static void confirm(ui::ViewController& presenter, const Ref<User>& user,
                      std::function<void()> remove);
};
