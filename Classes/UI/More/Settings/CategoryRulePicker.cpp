/*
 * Holds one replaceable factory and forwards requests to it.
 */
#include "Classes/UI/More/Settings/CategoryRulePicker.h"

namespace {
CategoryRulePicker::Factory& factory() {
  // Built on first use, so a factory can be installed during static initialisation, whatever the
  // order of the source files.
  static CategoryRulePicker::Factory f;
  return f;
}
}  // namespace

void CategoryRulePicker::setFactory(Factory f) { factory() = std::move(f); }

bool CategoryRulePicker::available() { return bool(factory()); }

Ref<ui::ViewController> CategoryRulePicker::make(const Ref<CategoryRule>& rule, bool hideArchived,
                                                 SaveHandler onSave) {
  if (!factory()) return nullptr;
  return factory()(rule, hideArchived, std::move(onSave));
}
