/*
 * Checks the time arithmetic of DateRange: conversion to whole seconds, overlap, intersection,
 * complement, partitions, merging, containment and equality. Lists of results are turned into
 * plain number pairs before they are compared, so both the values and their order count. Two
 * precisions run side by side, the full dates and their mirrors cut to whole seconds, and the
 * expected values show which of them a method works with.
 */
#include <vector>

#include "Classes/Model/DateRange.h"
#include "platform/foundation/Clock.h"
#include "tests/model/ModelTestSupport.h"

namespace {

using Pair = std::pair<double, double>;

// Keeps the order and the fractions of the ranges. Both ends must be present, because they are
// dereferenced without a check; an open range can't be passed in.
std::vector<Pair> spans(const std::vector<Ref<DateRange>>& ranges) {
  std::vector<Pair> out;
  for (const auto& r : ranges)
    out.emplace_back(r->fromDate()->timeIntervalSince1970(), r->toDate()->timeIntervalSince1970());
  return out;
}

class DateRangeTest : public ModelTest {};

// Truncation shows on the negative side: -1.5 becomes -1, where rounding down would give -2. An
// absent date has the mirror 0, just like the epoch itself, so the mirror alone can't tell them
// apart.
TEST_F(DateRangeTest, SettersKeepWholeSecondMirrorsTruncatedTowardZero) {
  DateRange r;
  r.setFromDate(Date(1000.9));
  r.setToDate(Date(-1.5));
  EXPECT_EQ(r.fromDateSeconds(), 1000);
  EXPECT_EQ(r.toDateSeconds(), -1);
  r.setToDate(std::nullopt);
  EXPECT_EQ(r.toDateSeconds(), 0);
  EXPECT_FALSE(r.toDate().has_value());

  // Writing the seconds replaces the date too. The duration is the difference of the mirrors, 1234
  // - 1000 = 234; the full dates would give 1234 - 1000.9 = 233.1.
  r.setToDateSeconds(1234);
  EXPECT_EQ(r.toDate(), Date(1234));
  EXPECT_EQ(r.duration(), 234);
}

TEST_F(DateRangeTest, SecondsAndDurationStayCorrectAfter2038) {
  // 2040-01-01 to 2040-01-02: beyond the range of 32-bit seconds.
  auto r = range(2208988800.0, 2209075200.0);
  EXPECT_EQ(r->fromDateSeconds(), 2208988800LL);
  EXPECT_EQ(r->duration(), 86400);
  EXPECT_TRUE(r->intersectsRange(*range(2209000000.0, 2300000000.0)));
  auto spanning = range(2000000000.0, 2300000000.0);  // crosses 2038-01-19
  EXPECT_EQ(spanning->duration(), 300000000LL);
}

// A missing end takes the value of the given one, so the result is closed and has zero length.
// With neither given, both ends take the clock's current time.
TEST_F(DateRangeTest, DateRangeFromFillsAnAbsentEnd) {
  auto onlyFrom = DateRange::dateRangeFrom(Date(10), std::nullopt);
  EXPECT_EQ(spans({onlyFrom}), (std::vector<Pair>{{10, 10}}));
  auto onlyTo = DateRange::dateRangeFrom(std::nullopt, Date(20));
  EXPECT_EQ(spans({onlyTo}), (std::vector<Pair>{{20, 20}}));
  auto none = DateRange::dateRangeFrom(std::nullopt, std::nullopt);
  EXPECT_EQ(*none->fromDate(), Clock::now());
  EXPECT_EQ(none->duration(), 0);
}

TEST_F(DateRangeTest, IntersectsOnWholeSecondsAndTouchingDoesNot) {
  const Date ten = local(2026, 3, 2, 10), eleven = local(2026, 3, 2, 11),
             twelve = local(2026, 3, 2, 12);
  EXPECT_FALSE(range(ten, eleven)->intersectsRange(*range(eleven, twelve)));
  EXPECT_TRUE(
      range(ten, eleven)->intersectsRange(*range(eleven.dateByAddingTimeInterval(-1), twelve)));
  EXPECT_FALSE(range(ten, ten)->intersectsRange(*range(ten, twelve)));  // zero length

  // Fractions: no common whole second, but a common fraction.
  auto a = range(ten, eleven.dateByAddingTimeInterval(0.4));
  // Cut to seconds, the first range ends at 11:00:00 and this one starts there, so intersectsRange
  // sees them merely touch. intersectionWithRange compares the full dates and finds the 0.2 s in
  // between. The two can disagree, so one can't stand in for the other.
  auto b = range(eleven.dateByAddingTimeInterval(0.2), twelve);
  EXPECT_FALSE(a->intersectsRange(*b));
  auto common = a->intersectionWithRange(*b);
  ASSERT_TRUE(common);
  EXPECT_EQ(*common->fromDate(), eleven.dateByAddingTimeInterval(0.2));
  EXPECT_EQ(*common->toDate(), eleven.dateByAddingTimeInterval(0.4));
}

TEST_F(DateRangeTest, IntersectionAndItsAbsentCases) {
  EXPECT_EQ(spans({range(0, 100)->intersectionWithRange(*range(50, 150))}),
            (std::vector<Pair>{{50, 100}}));
  EXPECT_FALSE(range(0, 100)->intersectionWithRange(*range(100, 150)));  // starts at our end
  EXPECT_FALSE(range(0, 100)->intersectionWithRange(*range(200, 300)));
  // An open end reaches far into the future.
  DateRange open;
  open.setFromDate(Date(0));
  EXPECT_EQ(spans({open.intersectionWithRange(*range(50, 150))}), (std::vector<Pair>{{50, 150}}));
}

// The code tells where the argument lies relative to the receiver, 100 to 200. Code 0 covers both
// a disjoint range and one that contains the receiver, so it doesn't mean that there is no
// overlap.
TEST_F(DateRangeTest, IntersectionTypeCodes) {
  auto receiver = range(100, 200);
  struct Case {
    double a, b;
    int32_t type;
  } cases[] = {
      {120, 150, 3},  // inside
      {120, 250, 1},  // starts inside, ends after
      {120, 200, 1},  // starts inside, ends at the end
      {50, 150, 2},   // starts before, ends inside
      {50, 200, 2},   // starts before, ends at the end
      {50, 250, 0},   // strictly contains the receiver
      {300, 400, 0},  // disjoint
  };
  for (const auto& c : cases)
    EXPECT_EQ(receiver->intersectionTypeWithRange(*range(c.a, c.b)), c.type) << c.a << "," << c.b;
}

// The complement is what is left of the receiver once the argument is cut out. Where the two don't
// overlap the result is empty, not the whole receiver, so an empty list doesn't prove that the
// argument covers it.
TEST_F(DateRangeTest, ComplementInAllCases) {
  auto receiver = range(100, 200);
  struct Case {
    double c, d;
    std::vector<Pair> expected;
  } cases[] = {
      {200, 300, {}},                        // touching after
      {0, 100, {}},                          // touching before
      {300, 400, {}},                        // disjoint
      {50, 250, {}},                         // receiver inside the argument
      {120, 150, {{100, 120}, {150, 200}}},  // argument inside
      {150, 250, {{100, 150}}},              // argument covers the end
      {50, 150, {{150, 200}}},               // argument covers the start
  };
  for (const auto& c : cases)
    EXPECT_EQ(spans(receiver->complementWithRange(*range(c.c, c.d))), c.expected)
        << c.c << "," << c.d;
}

// The pieces come as the overlap, the receiver's rest and the argument's rest, not in order of
// time.
TEST_F(DateRangeTest, PartitionsOfTwoRanges) {
  auto a = range(0, 100), b = range(50, 150);
  EXPECT_EQ(spans(a->partitionsWithRange(b)), (std::vector<Pair>{{50, 100}, {0, 50}, {100, 150}}));
  auto c = range(200, 300);
  auto apart = a->partitionsWithRange(c);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_EQ(apart[0], a);  // the ranges themselves
  EXPECT_EQ(apart[1], c);
}

TEST_F(DateRangeTest, PartitionsAtIntervalBounds) {
  const Date h8 = local(2026, 3, 2, 8), h9 = local(2026, 3, 2, 9), h10 = local(2026, 3, 2, 10),
             h1030 = local(2026, 3, 2, 10, 30), h12 = local(2026, 3, 2, 12),
             h13 = local(2026, 3, 2, 13);
  // The cuts fall at 10:00 and 10:30, which is 3600 s and 5400 s after 9:00; the bounds at 8:00
  // and 13:00 lie outside and add none. The gap between the intervals becomes a piece of its own.
  auto pieces =
      DateRange::partitionsForArray({interval(h8, h10), interval(h1030, h13)}, *range(h9, h12));
  const double b = h9.timeIntervalSince1970();
  EXPECT_EQ(spans(pieces),
            (std::vector<Pair>{{b, b + 3600}, {b + 3600, b + 5400}, {b + 5400, b + 10800}}));
  // Bounds are cut at whole seconds.
  auto fractional = DateRange::partitionsForArray({interval(10.7, 20.2)}, *range(0.9, 30.5));
  EXPECT_EQ(spans(fractional), (std::vector<Pair>{{0, 10}, {10, 20}, {20, 30}}));
  EXPECT_TRUE(DateRange::partitionsForArray({}, *range(h9, h9)).empty());
}

TEST_F(DateRangeTest, MergeWithRangeSpansBoth) {
  EXPECT_EQ(spans({range(50, 80)->mergeWithRange(*range(0, 60))}), (std::vector<Pair>{{0, 80}}));
  EXPECT_EQ(spans({range(0, 10)->mergeWithRange(*range(20, 30))}), (std::vector<Pair>{{0, 30}}));
}

// Ranges with a gap between them stay apart here, whereas mergeWithRange bridges the gap: 0-10 and
// 20-30 become 0-30 there.
TEST_F(DateRangeTest, MergeIntersectingRangesGivesADisjointUnion) {
  struct Case {
    std::vector<Pair> in;
    std::vector<Pair> out;
  } cases[] = {
      // A zero-length range between overlapping ones must not leave an overlap behind.
      {{{0, 100}, {50, 50}, {60, 120}, {110, 200}}, {{0, 200}}},
      {{{110, 200}, {0, 100}, {60, 120}}, {{0, 200}}},          // unsorted input
      {{{0, 10}, {10, 20}}, {{0, 20}}},                         // touching ranges join
      {{{0, 10}, {20, 30}, {20, 30}}, {{0, 10}, {20, 30}}},     // duplicates collapse
      {{{0, 100}, {10, 20}, {30, 40}, {90, 150}}, {{0, 150}}},  // nested ranges
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<Ref<DateRange>> in;
    for (auto [a, b] : c.in) in.push_back(range(a, b));
    auto merged = DateRange::mergeIntersectingRanges(in);
    EXPECT_EQ(spans(merged), c.out);
  }
  std::vector<Ref<DateRange>> example{range(0, 100), range(50, 50), range(60, 120),
                                      range(110, 200)};
  // Summing the inputs would count the overlaps twice: 100 + 0 + 60 + 90 = 250 instead of 200.
  int64_t total = 0;
  for (const auto& r : DateRange::mergeIntersectingRanges(example)) total += r->duration();
  EXPECT_EQ(total, 200);
  EXPECT_EQ(spans(example), (std::vector<Pair>{{0, 100}, {50, 50}, {60, 120}, {110, 200}}))
      << "the input ranges are left unchanged";
}

TEST_F(DateRangeTest, ContainsIsHalfOpenAndOneDayFollowsTheZone) {
  auto r = range(100, 200);
  EXPECT_TRUE(r->containsDate(Date(100)));
  EXPECT_TRUE(r->containsDate(Date(199.9)));
  EXPECT_FALSE(r->containsDate(Date(200)));
  EXPECT_FALSE(r->containsDate(Date(99.9)));

  setZone("Europe/Berlin");
  const Date a = local(2026, 3, 2, 0, 30), b = local(2026, 3, 2, 23, 59, 59);
  EXPECT_TRUE(range(a, b)->isOneDay());
  // An end at exactly midnight already belongs to the next day, although containsDate leaves the
  // end out of the range.
  EXPECT_FALSE(range(a, local(2026, 3, 3))->isOneDay());
  setZone("UTC");  // 00:30 Berlin is 23:30 UTC of the day before
  EXPECT_FALSE(range(a, b)->isOneDay());
}

TEST_F(DateRangeTest, EqualityHashAndClone) {
  auto r = range(10.5, 20.25);
  auto copy = r->clone();
  EXPECT_NE(copy, r);
  EXPECT_TRUE(copy->isEqual(*r));
  EXPECT_EQ(copy->hash(), r->hash());
  // Both ends fall in the whole second 20, so equality must look at the fractions and not at the
  // mirrors.
  EXPECT_FALSE(r->isEqual(*range(10.5, 20.5)));
  DateRange empty, otherEmpty;
  EXPECT_FALSE(empty.isEqual(otherEmpty)) << "absent dates equal nothing";
}

}  // namespace
