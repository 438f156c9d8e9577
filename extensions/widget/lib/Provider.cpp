/*
 * Chooses the activity the home-screen widget shows and wraps it in a timeline of one entry.
 * getTimeline relies on currentEntry, which replaces activityManager and then filters, sorts and
 * walks the running activities; getSnapshot hands over the sample without using the manager.
 */
#include "extensions/widget/lib/Provider.h"

#include <algorithm>

#include "platform/foundation/Clock.h"

Provider::Provider()
    : activityManager(std::make_shared<WidgetManager>(WidgetManager::defaultDatabasePath())) {}

void Provider::getSnapshot(const std::function<void(const WidgetContent&)>& completion) const {
  completion(WidgetContent::sample());
}

void Provider::getTimeline(const std::function<void(const WidgetTimeline&)>& completion) {
  WidgetTimeline timeline;
  timeline.entries.push_back(currentEntry());
  completion(timeline);
}

WidgetContent Provider::currentEntry() {
  activityManager = std::make_shared<WidgetManager>(WidgetManager::defaultDatabasePath());
  auto running = activityManager->findRunningActivities();
  // Must come before the sort, whose comparison dereferences start. Activities with equal starts
  // keep the order the manager gave them.
  std::erase_if(running, [](const Ref<WidgetActivity>& a) { return a->state != 1 || !a->start; });
  std::stable_sort(running.begin(), running.end(),
                   [](const Ref<WidgetActivity>& a, const Ref<WidgetActivity>& b) {
                     return *a->start < *b->start;
                   });
  // The earliest one whose type is still listed: an archived type does not hide the others.
  for (const auto& activity : running) {
    auto type =
        activity->categoryGuid ? activityManager->findById(*activity->categoryGuid) : nullptr;
    if (!type || !activity->guid) continue;
    // Sums the activity's intervals: two of 300 and 120 give 420, which the views use to set the
    // total's start back.
    uint64_t duration = 0;
    for (const auto& interval : activity->intervals) duration += interval->duration();
    // A type without a name yields an empty one, which RunningWidget::entryView shows as no
    // activity.
    return WidgetContent{*activity->guid,         Clock::now(),
                         type->name.value_or(""), activityManager->imageForType(type),
                         *activity->start,        duration};
  }
  return WidgetContent::noActivity();
}
