/*
 * Turns a row of the logs table into an activity, compares two activities and copies one. The row
 * brings no intervals: the list stays empty until WidgetDAO::loadIntervals fills it, so comparing
 * before that step misses them.
 */
#include "bridge/WidgetActivity.h"

#include <fmt/core.h>

#include "platform/sqlite/ResultSet.h"

bool WidgetActivity::isEqual(const WidgetModel& other) const {
  if (this == &other) return true;
  if (other.kind() != Kind::Activity) return false;
  const auto& o = static_cast<const WidgetActivity&>(other);
  if (!equalPresent(guid, o.guid) || !equalPresent(categoryGuid, o.categoryGuid)) return false;
  if (state != o.state) return false;
  // Both starts must be present, so a running activity without one equals only itself.
  if (state == 1 && !(start && o.start && *start == *o.start)) return false;
  if (intervals.size() != o.intervals.size()) return false;
  // Intervals are paired by position, so the same ones in another order make the activities
  // differ.
  for (size_t i = 0; i < intervals.size(); ++i) {
    const auto& a = intervals[i];
    const auto& b = o.intervals[i];
    if (a == b) continue;
    if (!a || !b || !a->isEqual(*b)) return false;
  }
  return true;
}

Ref<WidgetActivity> WidgetActivity::clone() const {
  auto copy = std::make_shared<WidgetActivity>();
  copy->guid = guid;
  copy->comment = comment;
  copy->categoryGuid = categoryGuid;
  copy->start = start;
  // Adding to the copy's list leaves the original alone, but a change to an interval itself, such
  // as the GUID it gets when inserted, shows in both.
  copy->intervals = intervals;
  copy->state = state;
  return copy;
}

std::string WidgetActivity::description() const {
  return fmt::format("guid={}, start={}, state={}", guid.value_or("(null)"),
                     start ? fmt::format("{:.3f}", start->timeIntervalSince1970()) : "(null)",
                     state);
}

Ref<WidgetActivity> WidgetActivity::activityFromResultSet(const ResultSet& rs) {
  auto activity = std::make_shared<WidgetActivity>();
  activity->guid = rs.stringFor("guid");
  activity->categoryGuid = rs.stringFor("category_guid");
  activity->start = rs.dateFor("start_date");
  activity->comment = rs.stringFor("comment");
  activity->state = static_cast<int32_t>(rs.int64For("state"));
  return activity;
}
