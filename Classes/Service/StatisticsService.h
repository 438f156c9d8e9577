// Turns the recorded intervals of a date range into statistics: the seconds of every set of
// activity types that ran at the same moment, arranged as a tree that follows the type groups,
// with the logged and the untracked time of the range; and per-day or per-period totals in which
// overlapping intervals count once.
//
// Stateless: every operation is static and builds new objects that the caller owns. The interval
// queries go through the activity service, type look-ups through the activity-type service and
// the rounding choice through the settings; those are read on the caller's thread.
//
// Work grows with the number of intervals in the range, not with its length: the range is cut
// only at interval bounds, and a day or period total looks at the intervals that reach into it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/Model/DateRange.h"
#include "Classes/Model/Interval.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Service/CategoryDuration.h"
#include "Classes/Service/DayStatistics.h"
#include "Classes/Service/IntervalSpans.h"
#include "Classes/Service/IntervalStatistics.h"
#include "Classes/Service/LogsStatistics.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Ref.h"

class StatisticsService {
 public:
  using Key = std::set<std::string>;
  // Nodes by level; a node is listed once per (level, type set).
  using DurationsByLevel = std::map<int32_t, std::vector<Ref<CategoryDuration>>>;
  // Parents (and top-level leaves) by their table key.
  using Parents = std::map<std::pair<int32_t, Key>, Ref<CategoryDuration>>;

  static StatisticsService& sharedInstance();

  // Statistics over every type. "Round" (drop pieces shorter than a minute) follows the settings'
  // minute precision unless given.
  static Ref<LogsStatistics> logStatisticsForDateRange(const Ref<DateRange>& range);
  // Over the given types and every type below the groups among them (none or empty: every type),
  // keeping only intervals whose comment contains `comment` in any case (absent or empty: all).
  static Ref<LogsStatistics> logStatisticsForDateRange(
      const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories,
      const std::optional<std::string>& comment);
  // A literal comment filter (without this, a string literal would pick the `round` form).
  static Ref<LogsStatistics> logStatisticsForDateRange(
      const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories,
      const char* comment) {
    return logStatisticsForDateRange(range, categories,
                                     comment ? std::optional<std::string>(comment) : std::nullopt);
  }
  static Ref<LogsStatistics> logStatisticsForDateRange(
      const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories, bool round);
  static Ref<LogsStatistics> logStatisticsForDateRange(
      const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories,
      const std::optional<std::string>& comment, bool round);
  // Every type's tree and times without the intervals themselves (timeIntervals stays empty),
  // read without an object per interval: for a view that shows the tree alone.
  static Ref<LogsStatistics> logTotalsForDateRange(const Ref<DateRange>& range);
  // No intervals at all: a choice of types none of which is known any more covers nothing.
  static Ref<LogsStatistics> emptyStatisticsForDateRange(const Ref<DateRange>& range);
  // Over intervals recorded on exactly these type GUIDs (no group expansion).
  static Ref<LogsStatistics> logStatisticsForDateRangeTypeIds(
      const Ref<DateRange>& range, const std::vector<std::string>& typeIds);
  static Ref<LogsStatistics> logStatisticsForDateRangeTypeIds(
      const Ref<DateRange>& range, const std::vector<std::string>& typeIds, bool round);

  // The top-level nodes of the tree of the intervals inside the range, longest first.
  static std::vector<Ref<CategoryDuration>> statisticsByDurationForIntervals(
      const std::vector<Ref<TimeInterval>>& intervals, const DateRange& inRange);
  static std::vector<Ref<CategoryDuration>> statisticsByDurationForIntervals(
      const std::vector<Ref<TimeInterval>>& intervals, const DateRange& inRange, bool round);
  static std::vector<Ref<CategoryDuration>> statisticsByDurationForSpans(
      const IntervalSpans& spans, const DateRange& inRange, bool round);

  // The sum of the expanded top-level list (with the other node when the statistics show it).
  static uint64_t totalDurationForStatistics(const LogsStatistics& statistics);

  // One entry per calendar day from `from` to `to`, in day order; none when `to` is earlier.
  static std::vector<DayStatistics> statisticsByDaysForIntervals(
      const std::vector<Ref<TimeInterval>>& intervals, const DateComponents& from,
      const DateComponents& to);
  // One entry per period, in the given order.
  static std::vector<IntervalStatistics> statisticsForIntervals(
      const std::vector<Ref<TimeInterval>>& intervals,
      const std::vector<Ref<Interval>>& inIntervals);

  // Disjoint, non-touching ranges sorted by start that cover exactly the given ranges.
  static std::vector<Ref<DateRange>> mergeIntersectingRanges(
      const std::vector<Ref<DateRange>>& ranges);
  // The range cut at every whole-second interval bound inside it, in time order.
  static std::vector<Ref<DateRange>> partitionsForArray(
      const std::vector<Ref<TimeInterval>>& intervals, const DateRange& inRange);

  // The largest nesting level among the types (an unknown GUID counts 0).
  static int32_t calculateLevel(const Key& categories);
  // The parent's type set: members at the node's level replaced by their group; none at level 0.
  static std::optional<Key> parentIds(const CategoryDuration& node);
  // Adds the node to its parent (made once per key, or the node of that level and key already
  // listed) and lists the parent; a childless level-0 node joins the result table.
  static void findOrCreateParentOnce(const Ref<CategoryDuration>& node, Parents& parents,
                                     DurationsByLevel& durationsByLevel);
  // Lists the node under its level unless a node of that level and type set is listed already.
  static void insertCategoryDuration(const Ref<CategoryDuration>& node,
                                     DurationsByLevel& intoDictionary);

 private:
  StatisticsService() = default;
};
