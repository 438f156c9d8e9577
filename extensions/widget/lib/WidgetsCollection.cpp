/*
 * Builds the offered names as a list whose first element never depends on the system version.
 */
#include "extensions/widget/lib/WidgetsCollection.h"

#include "extensions/widget/lib/SystemVersion.h"

std::vector<std::string> WidgetsCollection::body() {
  std::vector<std::string> widgets{"RunningWidget"};
  if (SystemVersion::atLeast(16, 1)) widgets.emplace_back("LiveActivityWidget");
  return widgets;
}
