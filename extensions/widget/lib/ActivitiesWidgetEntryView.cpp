/*
 * Chooses the view once, at construction, and holds it by value in a variant, so rendering only
 * passes the given time to whichever view is held.
 */
#include "extensions/widget/lib/ActivitiesWidgetEntryView.h"

namespace {
std::variant<SmallRunningActivityView, MediumRunningActivityView> choose(
    const std::optional<WidgetContent>& model, WidgetEnvironment environment) {
  if (environment.family == WidgetFamily::SystemMedium)
    return MediumRunningActivityView(model, environment.colorScheme);
  // Built from the model alone; the colour scheme reaches only the medium view.
  return SmallRunningActivityView(model);
}
}  // namespace

ActivitiesWidgetEntryView::ActivitiesWidgetEntryView(std::optional<WidgetContent> model,
                                                     WidgetEnvironment environment)
    : model(model), family(environment.family), body_(choose(model, environment)) {}

std::string ActivitiesWidgetEntryView::render(Date now) const {
  return std::visit([now](const auto& view) { return view.render(now); }, body_);
}
