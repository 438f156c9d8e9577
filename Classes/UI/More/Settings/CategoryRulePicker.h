// The way the settings screens reach the activity-type picker without depending on the type
// screens: the type screens install a factory for their picker; the settings screens ask here.
// Without a factory there is no picker and the rows that would open it do nothing.
// Main thread only.
#pragma once
#include <functional>

#include "platform/foundation/Ref.h"

class CategoryRule;
namespace ui {
class ViewController;
}

class CategoryRulePicker {
 public:
  // Called on Save with a new rule of type From list naming the chosen types.
  using SaveHandler = std::function<void(Ref<CategoryRule>)>;
  using Factory = std::function<Ref<ui::ViewController>(const Ref<CategoryRule>& rule,
                                                        bool hideArchived, SaveHandler onSave)>;

  static void setFactory(Factory factory);
  static bool available();
  // The picker showing the rule's types as selected; empty without a factory.
  static Ref<ui::ViewController> make(const Ref<CategoryRule>& rule, bool hideArchived,
                                      SaveHandler onSave);
};
