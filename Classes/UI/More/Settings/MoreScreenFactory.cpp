/*
 * Turns a class name into a screen in two steps: the name must be in the fixed list, then a maker
 * is looked up, with a placeholder as the fallback.
 */
#include "Classes/UI/More/Settings/MoreScreenFactory.h"

#include <map>

#include "Classes/UI/More/Settings/SettingsController.h"
#include "app/lib/PlaceholderScreen.h"

namespace {
std::map<std::string, MoreScreenFactory::Maker>& makers() {
  static std::map<std::string, MoreScreenFactory::Maker> m{
      {"SettingsController", [] { return std::make_shared<SettingsController>(); }},
  };
  return m;
}
}  // namespace

const std::vector<std::string>& MoreScreenFactory::knownScreens() {
  static const std::vector<std::string> names{
      "SyncController",      "CategoriesController", "SelectReportDataViewController",
      "BackupsController",   "BulkDeleteController", "SettingsController",
      "AboutViewController", "GoalsController",      "HelpController"};
  return names;
}

void MoreScreenFactory::registerScreen(const std::string& className, Maker maker) {
  // A later registration replaces an earlier one, built-in makers included. A name absent from
  // knownScreens() is stored here but make() still returns nothing for it.
  makers()[className] = std::move(maker);
}

Ref<ui::ViewController> MoreScreenFactory::make(const std::string& className) {
  bool known = false;
  for (const auto& name : knownScreens()) known = known || name == className;
  if (!known) return nullptr;
  auto it = makers().find(className);
  // An empty maker counts as none, since calling it would throw.
  if (it != makers().end() && it->second) return it->second();
  return std::make_shared<PlaceholderScreen>(className);
}
