/*
 * Turns a tree of summed durations into the figures of one date range and hands out its two lists
 * on demand. The factory derives the leaf list, the logged sum and the untracked rest from the
 * same top-level nodes. Reads go through one helper that may append the untracked time to a copy,
 * so the stored lists hold only what was passed in or derived.
 */
#include "Classes/Service/LogsStatistics.h"

#include <algorithm>

namespace {

void sortLongestFirst(std::vector<Ref<CategoryDuration>>& nodes) {
  // Stable, so leaves of equal duration keep the order in which the tree walk found them.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const auto& a, const auto& b) { return a->duration > b->duration; });
}

void collectLeaves(const std::vector<Ref<CategoryDuration>>& nodes,
                   std::vector<Ref<CategoryDuration>>& out) {
  for (const auto& node : nodes) {
    // Null nodes are dropped here, which lets the sort dereference each leaf unchecked.
    if (!node) continue;
    if (node->children.empty()) {
      out.push_back(node);
    } else {
      collectLeaves(node->children, out);
    }
  }
}

}  // namespace

Ref<LogsStatistics> LogsStatistics::statisticsWithIntervals(
    std::vector<Ref<TimeInterval>> intervals, std::vector<Ref<CategoryDuration>> categoryDurations,
    const Ref<DateRange>& forRange) {
  auto s = std::make_shared<LogsStatistics>();
  s->dateRange = forRange;
  // Must run before the nodes are moved into the object below.
  s->activityTypeDurations_ = collectCategories(categoryDurations);
  int64_t logged = 0;
  for (const auto& node : categoryDurations) logged += node ? node->duration : 0;
  s->topLevelDurations_ = std::move(categoryDurations);
  s->loggedDuration = static_cast<uint64_t>(std::max<int64_t>(logged, 0));
  const int64_t whole = forRange ? forRange->duration() : 0;
  // With 86400 seconds in the range and 90000 logged by overlapping intervals, the difference of
  // -3600 becomes 0 instead of wrapping to a huge unsigned number.
  s->otherDuration = static_cast<uint64_t>(std::max<int64_t>(whole - logged, 0));
  s->timeIntervals = std::move(intervals);
  return s;
}

std::vector<Ref<CategoryDuration>> LogsStatistics::collectCategories(
    const std::vector<Ref<CategoryDuration>>& nodes) {
  std::vector<Ref<CategoryDuration>> leaves;
  collectLeaves(nodes, leaves);
  sortLongestFirst(leaves);
  return leaves;
}

std::vector<Ref<CategoryDuration>> LogsStatistics::withOther(
    const std::vector<Ref<CategoryDuration>>& list) const {
  if (!showOther_ || !otherGuid_ || otherGuid_->empty()) return list;
  // The copy shares its nodes with the stored list; only the added node is new.
  std::vector<Ref<CategoryDuration>> out = list;
  auto other = std::make_shared<CategoryDuration>();
  other->level = 0;
  other->categories = {*otherGuid_};
  other->duration = static_cast<int64_t>(otherDuration);
  out.push_back(other);
  return out;
}

std::vector<Ref<CategoryDuration>> LogsStatistics::topLevelDurations() const {
  return withOther(topLevelDurations_);
}

void LogsStatistics::setTopLevelDurations(std::vector<Ref<CategoryDuration>> nodes) {
  topLevelDurations_ = std::move(nodes);
}

std::vector<Ref<CategoryDuration>> LogsStatistics::activityTypeDurations() const {
  return withOther(activityTypeDurations_);
}

void LogsStatistics::setActivityTypeDurations(std::vector<Ref<CategoryDuration>> nodes) {
  activityTypeDurations_ = std::move(nodes);
}
