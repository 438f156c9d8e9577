// The statistics tree, the logged and untracked time of a range, and per-day totals.
#include <map>

#include "Classes/Model/DayInterval.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/Service/ZNRTree.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

// Makes an interval by hand without storing an activity, for the functions that take their
// intervals as arguments.
Ref<TimeInterval> iv(const std::string& type, Date from, Date to) {
  auto i = std::make_shared<TimeInterval>();
  i->range = DateRange::dateRangeFrom(from, to);
  i->categoryGuid = type;
  return i;
}

using Key = StatisticsService::Key;

// Every node of the trees by (level, type set) -> duration.
std::map<std::pair<int32_t, Key>, int64_t> flatten(const std::vector<Ref<CategoryDuration>>& top) {
  // The level is part of the key because one type set can occur on several levels, as {G1} does
  // when time is logged on the group itself. Two nodes with the same level and set would overwrite
  // each other here.
  std::map<std::pair<int32_t, Key>, int64_t> out;
  for (const auto& n : ZNRTreeArray::allItems(top)) out[{n->level, n->categories}] = n->duration;
  return out;
}

// Adds up just the nodes given, without their children. A parent already contains its children's
// time, so a list mixing both would count it twice.
int64_t sum(const std::vector<Ref<CategoryDuration>>& nodes) {
  int64_t s = 0;
  for (const auto& n : nodes) s += n->duration;
  return s;
}

}  // namespace

TEST_F(StatisticsTest, WorkedExampleOfGroupsAndSimultaneousTypes) {
  const std::string G = group("G"), A = type("A", G), B = type("B", G), C = type("C");
  // The three activities cut the time into pieces: 09:00 to 09:30 A, to 09:45 A and B, to 10:00 A,
  // B and C, to 10:30 B alone.
  activity(A, {{at(2026, 3, 2, 9), at(2026, 3, 2, 10)}});
  activity(B, {{at(2026, 3, 2, 9, 30), at(2026, 3, 2, 10, 30)}});
  activity(C, {{at(2026, 3, 2, 9, 45), at(2026, 3, 2, 10)}});

  // The empty type filter lets all types through.
  auto s = StatisticsService::logStatisticsForDateRange(span(at(2026, 3, 2, 9), at(2026, 3, 2, 11)),
                                                        {}, false);
  auto top = s->topLevelDurations();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0]->categories, Key({G}));
  // The pieces in which G's types run without C: 1800 + 900 + 1800 = 4500.
  EXPECT_EQ(top[0]->duration, 4500);
  EXPECT_EQ(top[0]->level, 0);
  ASSERT_EQ(top[0]->children.size(), 3u);
  EXPECT_EQ(top[0]->children[0]->categories, Key({A}));
  EXPECT_EQ(top[0]->children[0]->duration, 1800);
  EXPECT_EQ(top[0]->children[1]->categories, Key({A, B}));
  EXPECT_EQ(top[0]->children[1]->duration, 900);
  EXPECT_EQ(top[0]->children[2]->categories, Key({B}));
  EXPECT_EQ(top[0]->children[2]->duration, 1800);
  // While C runs too, the set is a different one, so its 900 s form a separate top node and are
  // not part of G's 4500.
  EXPECT_EQ(top[1]->categories, Key({G, C}));
  EXPECT_EQ(top[1]->duration, 900);
  ASSERT_EQ(top[1]->children.size(), 1u);
  // One level down, G is replaced by its types, while C has no group and stays in the set as it
  // is.
  EXPECT_EQ(top[1]->children[0]->categories, Key({A, B, C}));
  EXPECT_EQ(top[1]->children[0]->level, 1);
  EXPECT_TRUE(top[0]->collapsed);

  // Time passed, not the sum of the activities: 09:00 to 10:30 is 5400 s, although the three last
  // 3600 + 3600 + 900 = 8100 s.
  EXPECT_EQ(s->loggedDuration, 5400u);
  // The range lasts 7200 s, so 7200 - 5400 remain.
  EXPECT_EQ(s->otherDuration, 1800u);
  EXPECT_EQ(s->timeIntervals.size(), 3u);
  auto leaves = s->activityTypeDurations();
  // The leaves are A, A with B, B, and A with B and C. Since no moment is in two of them, their
  // sum equals the logged time.
  ASSERT_EQ(leaves.size(), 4u);
  EXPECT_EQ(leaves[0]->duration, 1800);
  EXPECT_EQ(leaves[3]->duration, 900);
  EXPECT_EQ(sum(leaves), 5400);
  EXPECT_EQ(StatisticsService::totalDurationForStatistics(*s), 5400u);
}

// Each row gives intervals and the seconds expected for every exact set of types. In the first row
// A runs from 0 to 1800 and B from 1200 to 3000, which makes 1200 s of A, 600 s of both and 1200 s
// of B.
TEST_F(StatisticsTest, SimultaneousTypesAreCountedOncePerSet) {
  const std::string A = type("A"), B = type("B");
  const Date t = at(2026, 3, 2, 9);
  // Four hours, 14400 s. The last row reaches beyond it on both sides to show the cut at either
  // end.
  auto range = span(t, t.dateByAddingTimeInterval(4 * 3600));
  struct Case {
    const char* name;
    std::vector<Ref<TimeInterval>> intervals;
    std::map<Key, int64_t> keys;
  } cases[] = {
      {"ten minutes of overlap",
       {iv(A, t, t.dateByAddingTimeInterval(1800)),
        iv(B, t.dateByAddingTimeInterval(1200), t.dateByAddingTimeInterval(3000))},
       {{{A}, 1200}, {{A, B}, 600}, {{B}, 1200}}},
      {"touching intervals do not overlap",
       {iv(A, t, t.dateByAddingTimeInterval(600)),
        iv(B, t.dateByAddingTimeInterval(600), t.dateByAddingTimeInterval(1200))},
       {{{A}, 600}, {{B}, 600}}},
      {"two intervals of one type count once",
       {iv(A, t, t.dateByAddingTimeInterval(1800)),
        iv(A, t.dateByAddingTimeInterval(600), t.dateByAddingTimeInterval(2400))},
       {{{A}, 2400}}},
      {"only the part inside the range counts",
       {iv(A, t.dateByAddingTimeInterval(-3600), t.dateByAddingTimeInterval(600)),
        iv(B, t.dateByAddingTimeInterval(4 * 3600 - 60), t.dateByAddingTimeInterval(5 * 3600))},
       {{{A}, 600}, {{B}, 60}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto top = StatisticsService::statisticsByDurationForIntervals(c.intervals, *range, false);
    // Whole maps are compared, so an unexpected extra set fails as well, for example an {A, B}
    // node of zero length for touching intervals.
    std::map<Key, int64_t> got;
    for (const auto& n : top) got[n->categories] = n->duration;
    EXPECT_EQ(got, c.keys);
    auto s = LogsStatistics::statisticsWithIntervals(c.intervals, top, range);
    // The sets never overlap in time, so their plain sum is the logged time. For the first row
    // that is 3000 s, leaving 14400 - 3000 = 11400 untracked.
    int64_t expected = 0;
    for (const auto& [k, d] : c.keys) expected += d;
    EXPECT_EQ(s->loggedDuration, static_cast<uint64_t>(expected));
    EXPECT_EQ(s->otherDuration, static_cast<uint64_t>(4 * 3600 - expected));
  }
}

TEST_F(StatisticsTest, MinutePrecisionDropsPiecesShorterThanAMinute) {
  const std::string A = type("A"), B = type("B");
  const Date t = at(2026, 3, 2, 9);
  auto range = span(t, t.dateByAddingTimeInterval(3600));
  // Pieces: A alone 600 s, A+B 59 s, B alone 60 s.
  std::vector<Ref<TimeInterval>> intervals{
      iv(A, t, t.dateByAddingTimeInterval(659)),
      iv(B, t.dateByAddingTimeInterval(600), t.dateByAddingTimeInterval(719))};
  auto rounded =
      flatten(StatisticsService::statisticsByDurationForIntervals(intervals, *range, true));
  // The limit itself is kept: B's 60 s stay, while the 59 s of A with B are dropped whole and not
  // given to A or B.
  EXPECT_EQ(rounded, (std::map<std::pair<int32_t, Key>, int64_t>{{{0, {A}}, 600}, {{0, {B}}, 60}}));
  auto exact =
      flatten(StatisticsService::statisticsByDurationForIntervals(intervals, *range, false));
  // With the flag off the short piece is there, which shows that the flag alone removed it.
  EXPECT_EQ(exact.at({0, {A, B}}), 59);

  // The dropped piece is untracked time.
  auto s = LogsStatistics::statisticsWithIntervals(
      intervals, StatisticsService::statisticsByDurationForIntervals(intervals, *range, true),
      range);
  // 600 + 60 = 660. The logged time is built from the nodes that remain, not from the intervals.
  EXPECT_EQ(s->loggedDuration, 660u);
  EXPECT_EQ(s->otherDuration, 3600u - 660u);
}

TEST_F(StatisticsTest, DeepGroupsAndMixedLevels) {
  // X sits on level 2 below G1 and G0, while C has no group and is on level 0.
  const std::string G0 = group("G0"), G1 = group("G1", G0), X = type("X", G1), C = type("C");
  const Date t = at(2026, 3, 2, 9);
  auto range = span(t, t.dateByAddingTimeInterval(7200));
  // For the first half hour X runs alone, for the second it runs with C. Each piece produces a
  // node on all three levels, hence six nodes.
  std::vector<Ref<TimeInterval>> intervals{
      iv(X, t, t.dateByAddingTimeInterval(3600)),
      iv(C, t.dateByAddingTimeInterval(1800), t.dateByAddingTimeInterval(3600))};
  auto nodes =
      flatten(StatisticsService::statisticsByDurationForIntervals(intervals, *range, false));
  EXPECT_EQ(nodes, (std::map<std::pair<int32_t, Key>, int64_t>{
                       {{2, {X}}, 1800},
                       {{2, {X, C}}, 1800},
                       {{1, {G1}}, 1800},
                       {{1, {G1, C}}, 1800},
                       {{0, {G0}}, 1800},
                       {{0, {G0, C}}, 1800},
                   }));
  // A set has the level of its deepest member: X is on 2 and C on 0.
  EXPECT_EQ(StatisticsService::calculateLevel({X, C}), 2);
  CategoryDuration mixed;
  mixed.level = 2;
  mixed.categories = {X, C};
  // Only members on the node's own level are exchanged for their parent. X becomes G1, while C
  // waits unchanged until the climb reaches its level.
  EXPECT_EQ(StatisticsService::parentIds(mixed), Key({G1, C}));
  mixed.level = 0;
  // Level 0 has no parents. The missing value ends the climb and must be checked before use.
  EXPECT_FALSE(StatisticsService::parentIds(mixed).has_value());
}

TEST_F(StatisticsTest, TimeOnAGroupsOwnGuidJoinsTheGroupNode) {
  // A parent with the same types and the same duration as a leaf of its level is still one node
  // that passes its time up; its own time stays in exactly one leaf.
  const std::string G0 = group("G0"), G1 = group("G1", G0), X = type("X", G1);
  const Date t = at(2026, 3, 2, 9);
  auto range = span(t, t.dateByAddingTimeInterval(3 * 3600));
  // One hour is logged on the group G1 itself and the next on its type X.
  std::vector<Ref<TimeInterval>> intervals{
      iv(G1, t, t.dateByAddingTimeInterval(3600)),
      iv(X, t.dateByAddingTimeInterval(3600), t.dateByAddingTimeInterval(7200))};
  auto top = StatisticsService::statisticsByDurationForIntervals(intervals, *range, false);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]->categories, Key({G0}));
  EXPECT_EQ(top[0]->duration, 7200);
  ASSERT_EQ(top[0]->children.size(), 1u);
  const auto& g1 = top[0]->children[0];
  // Both hours meet in G1's node: 3600 of its own and 3600 from X.
  EXPECT_EQ(g1->duration, 7200);
  int64_t childSum = 0;
  for (const auto& c : g1->children) childSum += c->duration;
  // The group's own hour appears among its children too; otherwise they would add up to 3600 and
  // not match the parent.
  EXPECT_EQ(childSum, 7200);
  auto leaves = LogsStatistics::collectCategories(top);
  EXPECT_EQ(sum(leaves), 7200);
  // The leaves are G1's own time and X. The G1 parent node is not among them, or its time would
  // count twice.
  EXPECT_EQ(leaves.size(), 2u);
}

TEST_F(StatisticsTest, ReversedOrEmptyRangesGiveZero) {
  const std::string A = type("A");
  activity(A, {{at(2026, 3, 2, 9), at(2026, 3, 2, 10)}});
  // The first range runs backwards across the activity, the second has no length but lies inside
  // it. A length of -10800 s must not find its way into the untracked time.
  for (auto range : {span(at(2026, 3, 2, 11), at(2026, 3, 2, 8)),
                     span(at(2026, 3, 2, 9, 30), at(2026, 3, 2, 9, 30))}) {
    auto s = StatisticsService::logStatisticsForDateRange(range, {}, false);
    EXPECT_EQ(s->loggedDuration, 0u);
    EXPECT_EQ(s->otherDuration, 0u);
    EXPECT_TRUE(s->topLevelDurations().empty());
  }
  // A last day before the first gives an empty list, whereas the same day twice gives one entry.
  auto days = StatisticsService::statisticsByDaysForIntervals({}, DateComponents::ymd(2026, 3, 5),
                                                              DateComponents::ymd(2026, 3, 4));
  EXPECT_TRUE(days.empty());
}

TEST_F(StatisticsTest, OtherEntryNeedsAnOtherGuid) {
  const std::string A = type("A");
  activity(A, {{at(2026, 3, 2, 9), at(2026, 3, 2, 10)}});
  // A full day of 24 hours with one logged, so 23 hours are untracked.
  auto s = StatisticsService::logStatisticsForDateRange(span(at(2026, 3, 2, 0), at(2026, 3, 3, 0)),
                                                        {}, false);
  s->setShowOther(true);
  EXPECT_EQ(s->topLevelDurations().size(), 1u);  // no other GUID yet: no other node
  // The GUID becomes the type set of the extra node. Both this value and the flag are needed
  // before the node appears.
  s->setOtherGuid(std::string(LogCategory::kUnloggedGuid));
  auto top = s->topLevelDurations();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top.back()->categories, Key({"unlogged"}));
  EXPECT_EQ(top.back()->duration, 23 * 3600);  // last although the largest
  EXPECT_EQ(s->activityTypeDurations().back()->duration, 23 * 3600);
  // The total includes the extra node while it is shown: 1 + 23 = 24 hours.
  EXPECT_EQ(StatisticsService::totalDurationForStatistics(*s), 24u * 3600u);
  s->setShowOther(false);
  // The GUID is still set, so the flag alone hides the node again.
  EXPECT_EQ(s->topLevelDurations().size(), 1u);
}

TEST_F(StatisticsTest, CommentFilterIgnoresCaseAndDropsIntervalsWithoutComment) {
  const std::string A = type("A");
  // The filter text sits in the middle of this comment and differs in the case of a non-ASCII
  // letter, so comparing ASCII letters alone would miss it.
  activity(A, {{at(2026, 3, 2, 9), at(2026, 3, 2, 10)}}, "Ticket ÄB-12");
  activity(A, {{at(2026, 3, 2, 11), at(2026, 3, 2, 11, 30)}}, "lunch");
  activity(A, {{at(2026, 3, 2, 12), at(2026, 3, 2, 12, 15)}});
  auto range = span(at(2026, 3, 2, 0), at(2026, 3, 3, 0));
  auto s = StatisticsService::logStatisticsForDateRange(range, {}, std::optional<std::string>("äb"),
                                                        false);
  EXPECT_EQ(s->loggedDuration, 3600u);
  // Intervals that fail the filter leave the list as well, not just the sum.
  EXPECT_EQ(s->timeIntervals.size(), 1u);
  // This filter removes nothing: 3600 + 1800 + 900 = 6300, including the interval without a
  // comment.
  EXPECT_EQ(StatisticsService::logStatisticsForDateRange(range, {}, "", false)->loggedDuration,
            6300u);
}

TEST_F(StatisticsTest, RangeAcrossDaylightSavingCountsRealSeconds) {
  // Must come before the dates, which are built in this zone.
  setZone("Europe/Berlin");
  const std::string A = type("A");
  // 29 March 2026: clocks go from 02:00 to 03:00; the day lasts 23 hours.
  activity(A, {{at(2026, 3, 29, 1), at(2026, 3, 29, 4)}});
  auto s = StatisticsService::logStatisticsForDateRange(span(at(2026, 3, 29), at(2026, 3, 30)), {},
                                                        false);
  // The clock shows three hours from 01:00 to 04:00, but one of them is skipped, so 7200 s pass.
  EXPECT_EQ(s->loggedDuration, 7200u);
  // 23 hours of the day minus the 2 logged; a fixed day of 86400 s would give 22.
  EXPECT_EQ(s->otherDuration, 21u * 3600u);

  auto intervals =
      LogService::sharedInstance().logsForDateRange(span(at(2026, 3, 28), at(2026, 3, 31)));
  // Both end days are included, so 28 to 30 March gives three entries. They must follow the
  // calendar: steps of 86400 s would be an hour off after the change.
  auto days = StatisticsService::statisticsByDaysForIntervals(
      intervals, DateComponents::ymd(2026, 3, 28), DateComponents::ymd(2026, 3, 30));
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[1].dayComponents.day, 29);
  EXPECT_EQ(days[0].duration, 0);
  EXPECT_EQ(days[1].duration, 7200);
  EXPECT_EQ(days[2].duration, 0);
}

// Totals per day are lengths of unions. In the first row two intervals of 3600 s overlap by 1800,
// which gives 5400 and not 7200.
TEST_F(StatisticsTest, DayTotalsCountOverlapsOnceAndSplitAtMidnight) {
  const std::string A = type("A");
  auto day = [](Date d) { return DateExtension::dayComponent(d); };
  struct Case {
    const char* name;
    std::vector<Ref<TimeInterval>> intervals;
    std::vector<int64_t> perDay;  // 2 and 3 March
  } cases[] = {
      {"overlapping",
       {iv(A, at(2026, 3, 2, 9), at(2026, 3, 2, 10)),
        iv(A, at(2026, 3, 2, 9, 30), at(2026, 3, 2, 10, 30))},
       {5400, 0}},
      {"nested",
       {iv(A, at(2026, 3, 2, 9), at(2026, 3, 2, 9, 30)),
        iv(A, at(2026, 3, 2, 9), at(2026, 3, 2, 10))},
       {3600, 0}},
      {"across midnight", {iv(A, at(2026, 3, 2, 23), at(2026, 3, 3, 1))}, {3600, 3600}},
      // A zero-length range between two overlapping ones must not split the union.
      {"zero length inside",
       {iv(A, Date(at(2026, 3, 2, 9)), at(2026, 3, 2, 9).dateByAddingTimeInterval(100)),
        iv(A, at(2026, 3, 2, 9).dateByAddingTimeInterval(50),
           at(2026, 3, 2, 9).dateByAddingTimeInterval(50)),
        iv(A, at(2026, 3, 2, 9).dateByAddingTimeInterval(60),
           at(2026, 3, 2, 9).dateByAddingTimeInterval(120)),
        iv(A, at(2026, 3, 2, 9).dateByAddingTimeInterval(110),
           at(2026, 3, 2, 9).dateByAddingTimeInterval(200))},
       {200, 0}},
  };
  // In the last row the ranges 0 to 100, 60 to 120 and 110 to 200 form one stretch of 200 s. The
  // empty range at 50 sorts between them and must not end that stretch early.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto days = StatisticsService::statisticsByDaysForIntervals(c.intervals, day(at(2026, 3, 2)),
                                                                day(at(2026, 3, 3)));
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].duration, c.perDay[0]);
    EXPECT_EQ(days[1].duration, c.perDay[1]);
  }
  // Without intervals the day is still listed, so callers get an entry for each day of the span.
  auto one =
      StatisticsService::statisticsByDaysForIntervals({}, day(at(2026, 3, 2)), day(at(2026, 3, 2)));
  EXPECT_EQ(one.size(), 1u);

  // Periods in any order.
  std::vector<Ref<Interval>> periods{std::make_shared<DayInterval>(at(2026, 3, 3)),
                                     std::make_shared<DayInterval>(at(2026, 3, 2))};
  // Results keep the order of the periods given: 3 March comes first with two hours after
  // midnight, then 2 March with the one hour before it.
  auto totals = StatisticsService::statisticsForIntervals(
      {iv(A, at(2026, 3, 2, 23), at(2026, 3, 3, 2))}, periods);
  EXPECT_EQ(totals[0].duration, 7200);
  EXPECT_EQ(totals[1].duration, 3600);
}

TEST_F(StatisticsTest, TreeListsFollowCollapsedNodes) {
  auto leaf = std::make_shared<CategoryDuration>();
  leaf->level = 1;
  auto parent = std::make_shared<CategoryDuration>();
  parent->level = 0;
  parent->children = {leaf};
  parent->collapsed = true;
  // The leaf stands beside its parent here and is also its child, yet just the parent counts as a
  // top item.
  std::vector<Ref<CategoryDuration>> list{parent, leaf};
  EXPECT_EQ(ZNRTreeArray::topLevelItems(list).size(), 1u);
  // Walking all items ignores the collapsed flag; the expanded list below obeys it and hides the
  // leaf.
  EXPECT_EQ(ZNRTreeArray::allItems(std::vector<Ref<CategoryDuration>>{parent}).size(), 2u);
  EXPECT_EQ(ZNRTreeArray::expandedItems(std::vector<Ref<CategoryDuration>>{parent}).size(), 1u);
  parent->collapsed = false;
  // The list follows the flag at the time of the call, so opening the node is enough to show its
  // child.
  EXPECT_EQ(ZNRTreeArray::expandedItems(std::vector<Ref<CategoryDuration>>{parent}).size(), 2u);

  CategoryDuration a, b;
  a.duration = b.duration = 60;
  a.categories = {"x", "y"};
  b.categories = {"y", "x"};
  // The order in which the types are written plays no part in equality.
  EXPECT_TRUE(a.isEqual(b));
  // Equal nodes need equal hashes, or a hashed container would fail to find them.
  EXPECT_EQ(a.hash(), b.hash());
  // The duration belongs to equality too: with the same types, 60 and 61 s are different nodes.
  b.duration = 61;
  EXPECT_FALSE(a.isEqual(b));
}
