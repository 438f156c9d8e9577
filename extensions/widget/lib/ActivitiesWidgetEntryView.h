// The home-screen widget's content for one entry: the medium view in the medium family, the
// small view in any other. Built anew for every entry.
#pragma once
#include <optional>
#include <string>
#include <variant>

#include "extensions/widget/lib/MediumRunningActivityView.h"
#include "extensions/widget/lib/SmallRunningActivityView.h"
#include "extensions/widget/lib/WidgetEnvironment.h"

class ActivitiesWidgetEntryView {
 public:
  ActivitiesWidgetEntryView(std::optional<WidgetContent> model, WidgetEnvironment environment);

  std::optional<WidgetContent> model;
  WidgetFamily family;

  const std::variant<SmallRunningActivityView, MediumRunningActivityView>& body() const {
    return body_;
  }
  std::string render(Date now) const;

 private:
  std::variant<SmallRunningActivityView, MediumRunningActivityView> body_;
};
