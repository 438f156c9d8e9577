/*
 * Cuts a date range at its interval bounds, sums the seconds of the pieces by the set of types
 * running in them, and folds those sets level by level into their groups to form a tree. The query
 * functions differ in how they fetch and filter intervals; the tree comes from one routine over
 * plain spans. One type cache, one node list per level and one parent table serve a whole build,
 * and the deepest level goes first because a parent adds up finished durations. Day and period
 * totals skip the tree and measure the merged union of the intervals.
 */
#include "Classes/Service/StatisticsService.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/DayInterval.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "Classes/Service/ZNRTree.h"

namespace {

// Type look-ups of one computation: each GUID is asked of the activity-type service once.
class TypeLookup {
 public:
  // An unknown GUID is cached as null, so it costs one query just like a known one.
  Ref<LogCategory> find(const std::string& guid) {
    auto it = cache_.find(guid);
    if (it != cache_.end()) return it->second;
    Ref<LogCategory> found = CategoryService::sharedInstance().categoryByGUID(guid);
    cache_.emplace(guid, found);
    return found;
  }
  int32_t nestingLevel(const std::string& guid) {
    Ref<LogCategory> c = find(guid);
    return c ? static_cast<int32_t>(c->nestingLevel) : 0;
  }

 private:
  std::unordered_map<std::string, Ref<LogCategory>> cache_;
};

// An empty set gives 0. Types at levels 0 and 2 give 2.
int32_t levelOf(const StatisticsService::Key& key, TypeLookup& types) {
  int32_t level = 0;
  for (const auto& guid : key) level = std::max(level, types.nestingLevel(guid));
  return level;
}

// Moves the deepest members up one step and leaves the shallower ones, so a mixed set climbs
// evenly. At node level 2, {A at level 2, B at level 1} becomes {A's group, B}. Two members of one
// group collapse into a single entry because the key is a set.
std::optional<StatisticsService::Key> parentKeyOf(const CategoryDuration& node, TypeLookup& types) {
  if (node.level <= 0) return std::nullopt;
  StatisticsService::Key parent;
  for (const auto& guid : node.categories) {
    Ref<LogCategory> c = types.find(guid);
    // A member above the node's level stays; so does one whose group is not known (a type of
    // inconsistent synchronised data), which keeps the parent key non-empty.
    if (!c || static_cast<int32_t>(c->nestingLevel) < node.level || !c->parentGuid) {
      parent.insert(guid);
    } else {
      parent.insert(*c->parentGuid);
    }
  }
  return parent;
}

// A node whose type set is already listed at its level is dropped without adding its duration, so
// a set's time must be totalled before it is inserted.
void insertNode(const Ref<CategoryDuration>& node, StatisticsService::DurationsByLevel& byLevel) {
  auto& list = byLevel[node->level];
  for (const auto& listed : list)
    if (listed == node || listed->categories == node->categories) return;
  list.push_back(node);
}

// Must run once per node, after the node's own children were attached. A childless level-0 node
// becomes a root here; a level-0 node with children got its table entry when its first child was
// attached, so nothing is left to do.
void attachToParent(const Ref<CategoryDuration>& node, StatisticsService::Parents& parents,
                    StatisticsService::DurationsByLevel& byLevel, TypeLookup& types) {
  std::optional<StatisticsService::Key> parentKey = parentKeyOf(*node, types);
  if (!parentKey) {
    if (node->children.empty()) parents[{node->level, node->categories}] = node;
    return;
  }
  const int32_t parentLevel = node->level - 1;
  // A reference into the map: a new key makes a null entry, and assigning to `parent` below fills
  // it. Later children with the same parent key find it and skip the search.
  Ref<CategoryDuration>& parent = parents[{parentLevel, *parentKey}];
  if (!parent) {
    // A node of that level with that type set may already be listed (time recorded on a group's
    // own GUID): it is the same node. Its own time moves into a child of the same set, so that
    // a parent stays the sum of its children and every second stays in exactly one leaf.
    for (const auto& listed : byLevel[parentLevel]) {
      if (listed->categories != *parentKey) continue;
      parent = listed;
      // Example: 600 s on group G itself and 300 s on its type A. G gets a child {G} of 600 s,
      // then A adds 300 s, which gives G 900 s and two children. The {G} child is not listed by
      // level, because its time is already in G and the level pass would add it again.
      if (parent->children.empty() && parent->duration != 0) {
        auto own = std::make_shared<CategoryDuration>();
        own->level = node->level;
        own->categories = parent->categories;
        own->duration = parent->duration;
        own->collapsed = true;
        parent->children.push_back(own);
      }
      break;
    }
  }
  if (!parent) {
    parent = std::make_shared<CategoryDuration>();
    parent->level = parentLevel;
    parent->collapsed = true;
    parent->categories = *parentKey;
  }
  parent->duration += node->duration;
  if (std::find(parent->children.begin(), parent->children.end(), node) == parent->children.end())
    parent->children.push_back(node);
  // Listing the parent lets the pass over the next level up attach it in turn.
  insertNode(parent, byLevel);
}

// Without a user, rounding is off.
bool roundFromSettings() {
  Ref<User> user = UserService::sharedInstance().user();
  return user && user->timePrecision == TimePrecisionMinutes;
}

// Goes through Unicode so that letters outside ASCII also match in any case.
std::string lowered(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(out);
  return out;
}

// Without a filter text the list passes through unchanged; with one, null intervals and those
// without a comment are dropped. Searching the UTF-8 bytes works because an encoded character
// cannot match from the middle of another.
std::vector<Ref<TimeInterval>> filterByComment(std::vector<Ref<TimeInterval>> intervals,
                                               const std::optional<std::string>& comment) {
  if (!comment || comment->empty()) return intervals;
  const std::string needle = lowered(*comment);
  std::vector<Ref<TimeInterval>> kept;
  for (auto& interval : intervals) {
    if (!interval || !interval->comment || interval->comment->empty()) continue;
    if (lowered(*interval->comment).find(needle) != std::string::npos) kept.push_back(interval);
  }
  return kept;
}

// A reversed range covers nothing: no query, no intervals, no time.
bool reversed(const Ref<DateRange>& range) {
  // A null range counts as reversed. A range with equal ends does not, but the span routine gives
  // it an empty tree.
  return !range || range->toDateSeconds() < range->fromDateSeconds();
}

Ref<LogsStatistics> statisticsOf(std::vector<Ref<TimeInterval>> intervals,
                                 const Ref<DateRange>& range, bool round) {
  std::vector<Ref<CategoryDuration>> tree;
  // The tree is built before the intervals are moved into the result; the other way round it would
  // be built from a moved-from vector.
  if (range) tree = StatisticsService::statisticsByDurationForIntervals(intervals, *range, round);
  return LogsStatistics::statisticsWithIntervals(std::move(intervals), std::move(tree), range);
}

}  // namespace

StatisticsService& StatisticsService::sharedInstance() {
  static StatisticsService instance;
  return instance;
}

// --- Statistics of a range ---

Ref<LogsStatistics> StatisticsService::logStatisticsForDateRange(const Ref<DateRange>& range) {
  if (reversed(range)) return statisticsOf({}, range, false);
  return statisticsOf(LogService::sharedInstance().logsForDateRange(range), range,
                      roundFromSettings());
}

Ref<LogsStatistics> StatisticsService::logStatisticsForDateRange(
    const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories,
    const std::optional<std::string>& comment) {
  return logStatisticsForDateRange(range, categories, comment, roundFromSettings());
}

Ref<LogsStatistics> StatisticsService::logStatisticsForDateRange(
    const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories, bool round) {
  return logStatisticsForDateRange(range, categories, std::nullopt, round);
}

Ref<LogsStatistics> StatisticsService::logStatisticsForDateRange(
    const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories,
    const std::optional<std::string>& comment, bool round) {
  if (reversed(range)) return statisticsOf({}, range, round);
  auto intervals = LogService::sharedInstance().logsForDateRange(range, categories);
  // The comment filter runs before the tree is built, so the durations cover just the matching
  // intervals.
  return statisticsOf(filterByComment(std::move(intervals), comment), range, round);
}

Ref<LogsStatistics> StatisticsService::logTotalsForDateRange(const Ref<DateRange>& range) {
  if (reversed(range)) return statisticsOf({}, range, false);
  std::vector<Ref<CategoryDuration>> tree = statisticsByDurationForSpans(
      LogService::sharedInstance().spansForDateRange(range), *range, roundFromSettings());
  return LogsStatistics::statisticsWithIntervals({}, std::move(tree), range);
}

Ref<LogsStatistics> StatisticsService::emptyStatisticsForDateRange(const Ref<DateRange>& range) {
  // Without intervals the range is a single piece with no type, which is skipped, so the tree is
  // empty whatever the rounding.
  return statisticsOf({}, range, roundFromSettings());
}

Ref<LogsStatistics> StatisticsService::logStatisticsForDateRangeTypeIds(
    const Ref<DateRange>& range, const std::vector<std::string>& typeIds) {
  return logStatisticsForDateRangeTypeIds(range, typeIds, roundFromSettings());
}

Ref<LogsStatistics> StatisticsService::logStatisticsForDateRangeTypeIds(
    const Ref<DateRange>& range, const std::vector<std::string>& typeIds, bool round) {
  if (reversed(range)) return statisticsOf({}, range, round);
  return statisticsOf(LogService::sharedInstance().logsForDateRange(range, typeIds), range, round);
}

// --- The tree ---

std::vector<Ref<CategoryDuration>> StatisticsService::statisticsByDurationForIntervals(
    const std::vector<Ref<TimeInterval>>& intervals, const DateRange& inRange) {
  return statisticsByDurationForIntervals(intervals, inRange, roundFromSettings());
}

std::vector<Ref<CategoryDuration>> StatisticsService::statisticsByDurationForIntervals(
    const std::vector<Ref<TimeInterval>>& intervals, const DateRange& inRange, bool round) {
  IntervalSpans spans;
  spans.spans.reserve(intervals.size());
  for (const auto& interval : intervals) {
    // Intervals without a range are dropped. Those reaching outside `inRange` are passed on whole,
    // as the span routine counts just the part inside.
    if (!interval || !interval->range) continue;
    spans.add(interval->range->fromDateSeconds(), interval->range->toDateSeconds(),
              interval->categoryGuid);
  }
  return statisticsByDurationForSpans(spans, inRange, round);
}

// Sweeps once through the range. Example without rounding, range 0 to 3600: A runs 0 to 1800 and B
// 1200 to 3600, so the bounds are 0, 1200, 1800, 3600 and the totals {A} 1200 s, {A, B} 600 s, {B}
// 1800 s. They add up to the covered time, because a second goes to one set and not to each of its
// types.
std::vector<Ref<CategoryDuration>> StatisticsService::statisticsByDurationForSpans(
    const IntervalSpans& spans, const DateRange& inRange, bool round) {
  // Types are numbered so that the key of a piece is a short sorted list of small integers.
  using Span = IntervalSpans::Span;
  const std::vector<std::string>& typeGuids = spans.typeGuids;
  std::vector<Span> sorted;
  sorted.reserve(spans.spans.size());
  const int64_t start = inRange.fromDateSeconds(), end = inRange.toDateSeconds();
  // Span ends on or outside the range add no bound, so no piece leaves the range.
  std::vector<int64_t> bounds{start, end};
  for (const Span& span : spans.spans) {
    if (span.from > start && span.from < end) bounds.push_back(span.from);
    if (span.to > start && span.to < end) bounds.push_back(span.to);
    // A span without a type still cuts the range but adds no time to a set.
    if (span.type != IntervalSpans::kNoType) sorted.push_back(span);
  }
  if (end <= start) return {};
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  // The sweep relies on this order: `next` moves forward and stops at the first span that starts
  // after the piece.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Span& a, const Span& b) { return a.from < b.from; });

  // Pieces in time order. `active` holds the intervals that started by the piece's end and have
  // not yet ended before its start, in start order, so each interval is looked at only while it
  // can still reach a piece.
  std::map<std::vector<uint32_t>, int64_t> totals;
  std::vector<std::vector<uint32_t>> keyOrder;  // keys in order of first appearance
  std::vector<Span> active;
  std::vector<uint32_t> key;
  size_t next = 0;
  for (size_t p = 0; p + 1 < bounds.size(); ++p) {
    const int64_t pFrom = bounds[p], pTo = bounds[p + 1];
    // Short pieces are dropped, not rounded: 59 s is lost, while 60 s and 90 s count in full.
    // Skipping leaves `active` behind, but the next longer piece catches up, as it admits all
    // starts up to its own end.
    if (round && pTo - pFrom < 60) continue;
    while (next < sorted.size() && sorted[next].from <= pTo) active.push_back(sorted[next++]);
    key.clear();
    size_t kept = 0;
    for (const Span& s : active) {
      // A span starting exactly at `pTo` is already in `active`; the strict comparison holds it
      // back until the next piece and also keeps out spans of zero length.
      if (std::max(s.from, pFrom) < std::min(s.to, pTo)) key.push_back(s.type);
      // Compacts in place: `kept` never passes the reading position, so no unread span is
      // overwritten.
      if (s.to > pFrom) active[kept++] = s;
    }
    active.resize(kept);
    if (key.empty()) continue;
    std::sort(key.begin(), key.end());
    // Overlapping intervals of one type count once, and the start order does not matter: types 2,
    // 0, 2 give the key 0, 2.
    key.erase(std::unique(key.begin(), key.end()), key.end());
    auto [it, added] = totals.try_emplace(key, 0);
    if (added) keyOrder.push_back(key);
    // A set that stops and runs again keeps one total: 600 s and later 300 s give 900 s.
    it->second += pTo - pFrom;
  }

  TypeLookup types;
  DurationsByLevel byLevel;
  int32_t deepest = 0;
  for (const auto& k : keyOrder) {
    auto node = std::make_shared<CategoryDuration>();
    node->duration = totals[k];
    for (uint32_t t : k) node->categories.insert(typeGuids[t]);
    node->level = levelOf(node->categories, types);
    node->collapsed = true;
    insertNode(node, byLevel);
    deepest = std::max(deepest, node->level);
  }

  Parents parents;
  // Going down to 0 makes a duration final before it is added one level up: level-1 nodes receive
  // their level-2 children first and are then attached to level 0 themselves.
  for (int32_t level = deepest; level >= 0; --level) {
    // Parents of this level are listed while the level below is processed; read the list anew.
    for (size_t i = 0; i < byLevel[level].size(); ++i)
      attachToParent(byLevel[level][i], parents, byLevel, types);
  }

  // The table also holds parents of deeper levels; these are reached as children and left out
  // here. For equal durations the stable sort keeps the table's key order.
  std::vector<Ref<CategoryDuration>> top;
  for (const auto& [id, node] : parents)
    if (node->level == 0) top.push_back(node);
  std::stable_sort(top.begin(), top.end(),
                   [](const auto& a, const auto& b) { return a->duration > b->duration; });
  return top;
}

uint64_t StatisticsService::totalDurationForStatistics(const LogsStatistics& statistics) {
  int64_t total = 0;
  for (const auto& node : ZNRTreeArray::expandedItems(statistics.topLevelDurations()))
    total += node->duration;
  // A negative sum would turn into a huge unsigned number, so it is cut off at 0.
  return static_cast<uint64_t>(std::max<int64_t>(total, 0));
}

// --- Day and period totals ---

std::vector<DayStatistics> StatisticsService::statisticsByDaysForIntervals(
    const std::vector<Ref<TimeInterval>>& intervals, const DateComponents& from,
    const DateComponents& to) {
  const Date first = DateExtension::dateFromComponents(from);
  const Date last = DateExtension::dateFromComponents(to);
  // The end day counts too: the 1st to the 3rd gives 2 + 1 = 3 days, and equal days give 1.
  const int64_t count = DateExtension::daysBetweenDate1(first, last) + 1;
  if (count <= 0) return {};
  std::vector<Ref<Interval>> days;
  days.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i)
    days.push_back(std::make_shared<DayInterval>(DateExtension::dateByAddingDays(first, i)));
  std::vector<DayStatistics> out;
  out.reserve(days.size());
  // Days without recorded time come back as entries with 0 seconds, so the result has no gaps.
  for (auto& entry : statisticsForIntervals(intervals, days)) {
    out.push_back(
        {DateExtension::dayComponent(*entry.interval->dateRange()->fromDate()), entry.duration});
  }
  return out;
}

// Example: intervals 09:00 to 10:00 and 09:30 to 11:00 merge into 09:00 to 11:00, so a period from
// 10:00 to 12:00 gets 3600 s.
std::vector<IntervalStatistics> StatisticsService::statisticsForIntervals(
    const std::vector<Ref<TimeInterval>>& intervals,
    const std::vector<Ref<Interval>>& inIntervals) {
  std::vector<Ref<DateRange>> ranges;
  ranges.reserve(intervals.size());
  for (const auto& interval : intervals)
    if (interval && interval->range && interval->range->fromDate() && interval->range->toDate())
      ranges.push_back(interval->range);
  // The union once: disjoint and sorted, so each period looks only at the ranges reaching into
  // it, and overlapping intervals count once.
  const std::vector<Ref<DateRange>> merged = mergeIntersectingRanges(ranges);
  std::vector<IntervalStatistics> out;
  out.reserve(inIntervals.size());
  for (const auto& period : inIntervals) {
    // Made before the checks, so a null period or one without dates still yields an entry of 0 and
    // positions match the input.
    IntervalStatistics entry{period, 0};
    const Ref<DateRange> pr = period ? period->dateRange() : nullptr;
    if (pr && pr->fromDate() && pr->toDate()) {
      const double pFrom = pr->fromDate()->timeIntervalSince1970();
      const double pTo = pr->toDate()->timeIntervalSince1970();
      // Binary search for the first range that ends after the period starts. It needs rising end
      // times, which disjoint ranges in start order have. A range that merely touches the period
      // at either end is not counted.
      auto it = std::partition_point(merged.begin(), merged.end(), [&](const Ref<DateRange>& r) {
        return r->toDate()->timeIntervalSince1970() <= pFrom;
      });
      for (; it != merged.end() && (*it)->fromDate()->timeIntervalSince1970() < pTo; ++it) {
        if (Ref<DateRange> common = (*it)->intersectionWithRange(*pr))
          entry.duration += std::max<int64_t>(common->duration(), 0);
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<Ref<DateRange>> StatisticsService::mergeIntersectingRanges(
    const std::vector<Ref<DateRange>>& ranges) {
  return DateRange::mergeIntersectingRanges(ranges);
}

std::vector<Ref<DateRange>> StatisticsService::partitionsForArray(
    const std::vector<Ref<TimeInterval>>& intervals, const DateRange& inRange) {
  return DateRange::partitionsForArray(intervals, inRange);
}

// --- Tree helpers ---

int32_t StatisticsService::calculateLevel(const Key& categories) {
  // This cache lasts for one call; the tree build passes a single lookup through its whole run to
  // avoid repeated queries.
  TypeLookup types;
  return levelOf(categories, types);
}

std::optional<StatisticsService::Key> StatisticsService::parentIds(const CategoryDuration& node) {
  TypeLookup types;
  return parentKeyOf(node, types);
}

// Needs the order used in statisticsByDurationForSpans: list the nodes first, then go from the
// deepest level up and pass each node once. A second call with the same node would add its
// duration to the parent again.
void StatisticsService::findOrCreateParentOnce(const Ref<CategoryDuration>& node, Parents& parents,
                                               DurationsByLevel& durationsByLevel) {
  TypeLookup types;
  attachToParent(node, parents, durationsByLevel, types);
}

void StatisticsService::insertCategoryDuration(const Ref<CategoryDuration>& node,
                                               DurationsByLevel& intoDictionary) {
  insertNode(node, intoDictionary);
}
