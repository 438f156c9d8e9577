/*
 * Supplies the widget's localised texts and turns a timeline entry into a view. entryView passes
 * on either a copy of the entry or an empty optional, for which the small and medium views show
 * noRunningText.
 */
#include "extensions/widget/lib/RunningWidget.h"

#include "platform/foundation/Localization.h"

std::string RunningWidget::displayName() { return L("Runnning activity"); }
std::string RunningWidget::description() { return L("Displays most recent started activity"); }
std::string RunningWidget::noRunningText() { return L("complication.no_running"); }

ActivitiesWidgetEntryView RunningWidget::entryView(const WidgetContent& entry,
                                                   WidgetEnvironment environment) const {
  std::optional<WidgetContent> model;
  if (!entry.name.empty()) model = entry;
  return ActivitiesWidgetEntryView(model, environment);
}
