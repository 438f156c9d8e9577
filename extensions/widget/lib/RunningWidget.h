// The home-screen widget of kind "running_widget": a static configuration over a new Provider,
// in the small and medium families, showing each entry through ActivitiesWidgetEntryView. An
// entry whose name is empty is shown as no activity. Plain value; keeps no state.
#pragma once
#include <string>
#include <vector>

#include "extensions/widget/lib/ActivitiesWidgetEntryView.h"
#include "extensions/widget/lib/Provider.h"

class RunningWidget {
 public:
  static constexpr const char* kKind = "running_widget";

  std::string kind = kKind;

  // Localised from the extension's table (the keys are shown when untranslated).
  static std::string displayName();
  static std::string description();
  static std::vector<WidgetFamily> supportedFamilies() {
    return {WidgetFamily::SystemSmall, WidgetFamily::SystemMedium};
  }
  // The text shown when no activity runs ("complication.no_running").
  static std::string noRunningText();

  Provider makeProvider() const { return Provider(); }
  ActivitiesWidgetEntryView entryView(const WidgetContent& entry,
                                      WidgetEnvironment environment) const;
};
