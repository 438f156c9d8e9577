/*
 * Implements the range operations on two representations of each end: most work on the exact dates
 * through secondsOf(), while duration(), intersectsRange() and partitionsForArray() work on whole
 * seconds. Both stay consistent because new ranges are filled through the setters. Partitioning is
 * built from intersection and complement, and the merge sweep from mergeWithRange(). The
 * operations return new ranges and leave their inputs unchanged, except that partitionsWithRange()
 * can hand back the originals.
 */
#include "Classes/Model/DateRange.h"

#include <algorithm>
#include <functional>
#include <set>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/TimeInterval.h"
#include "platform/foundation/Clock.h"

namespace {

// An absent date reads as 0 seconds, as reading a field of nothing does.
double secondsOf(const std::optional<Date>& d) { return d ? d->timeIntervalSince1970() : 0.0; }

Ref<DateRange> rangeOf(double from, double to) {
  auto r = std::make_shared<DateRange>();
  r->setFromDate(Date(from));
  r->setToDate(Date(to));
  return r;
}

}  // namespace

Ref<DateRange> DateRange::dateRangeFrom(std::optional<Date> from, std::optional<Date> to) {
  if (!from && !to) from = to = Clock::now();
  if (!to) to = from;
  if (!from) from = to;
  auto r = std::make_shared<DateRange>();
  r->setFromDate(from);
  r->setToDate(to);
  return r;
}

void DateRange::setFromDate(std::optional<Date> d) {
  fromDate_ = d;
  fromDateSeconds_ = d ? d->seconds() : 0;
}

void DateRange::setToDate(std::optional<Date> d) {
  toDate_ = d;
  toDateSeconds_ = d ? d->seconds() : 0;
}

void DateRange::setFromDateSeconds(int64_t s) {
  fromDateSeconds_ = s;
  fromDate_ = Date(static_cast<double>(s));
}

void DateRange::setToDateSeconds(int64_t s) {
  toDateSeconds_ = s;
  toDate_ = Date(static_cast<double>(s));
}

// Each end is truncated before subtracting, so 10.9 to 12.1 lasts 2 seconds here.
int64_t DateRange::duration() const { return toDateSeconds_ - fromDateSeconds_; }

// For this range 10 to 20: 12 to 15 gives 3, 15 to 25 gives 1, 5 to 15 gives 2 and 5 to 25 gives
// 0. A range sharing only the end, 12 to 20, gives 1 because b < d is strict.
int32_t DateRange::intersectionTypeWithRange(const DateRange& other) const {
  const double c = secondsOf(fromDate_), d = secondsOf(toDate_);
  const double a = secondsOf(other.fromDate_), b = secondsOf(other.toDate_);
  if (a >= c && a < d) return b < d ? 3 : 1;
  if (c < b && b <= d) return a > c ? 3 : 2;
  return 0;
}

// A range within one second, such as 10.2 to 10.8, has equal mirrors and so intersects nothing
// here, though intersectionWithRange() can still find a common part.
bool DateRange::intersectsRange(const DateRange& other) const {
  return std::max(fromDateSeconds_, other.fromDateSeconds_) <
         std::min(toDateSeconds_, other.toDateSeconds_);
}

bool DateRange::containsDate(Date d) const {
  if (!fromDate_ || !toDate_) return false;
  return *fromDate_ <= d && d < *toDate_;
}

bool DateRange::isOneDay() const {
  if (!fromDate_) return false;
  return DateExtension::isTheSameDayWithDate(*fromDate_, toDate_);
}

Ref<DateRange> DateRange::intersectionWithRange(const DateRange& other) const {
  const double c = secondsOf(fromDate_);
  // A missing end of this range makes it open-ended; read as 0 it would overlap nothing after
  // 1970. The other range gets no such treatment, so its missing end is 0.
  const double d = toDate_ ? toDate_->timeIntervalSince1970() : 9999999999.0;
  const double a = secondsOf(other.fromDate_), b = secondsOf(other.toDate_);
  if (a == d && b > c) return nullptr;
  const double lo = std::max(a, c), hi = std::min(b, d);
  if (lo >= hi) return nullptr;
  return rangeOf(lo, hi);
}

// Taking 20 to 30 from 10 to 40 leaves 10 to 20 and 30 to 40; taking 5 to 20 leaves 20 to 40. Once
// the disjoint and fully covered cases are gone, the other range lies strictly inside, reaches
// this end, or reaches this start.
std::vector<Ref<DateRange>> DateRange::complementWithRange(const DateRange& other) const {
  const double A = secondsOf(fromDate_), B = secondsOf(toDate_);
  const double C = secondsOf(other.fromDate_), D = secondsOf(other.toDate_);
  if (C >= B || A >= D) return {};
  if (C <= A && D >= B) return {};
  if (C > A && D < B) return {rangeOf(A, C), rangeOf(D, B)};
  if (C > A) return {rangeOf(A, C)};
  return {rangeOf(D, B)};
}

std::vector<Ref<DateRange>> DateRange::partitionsWithRange(const Ref<DateRange>& other) {
  // The lock is empty when no Ref owns this object, for example on the stack; a clone then stands
  // in for it.
  Ref<DateRange> self = weak_from_this().lock();
  if (!self) self = clone();
  // The null is passed on as the second element, so callers must expect it.
  if (!other) return {self, other};
  Ref<DateRange> common = intersectionWithRange(*other);
  if (!common) return {self, other};
  // The common part comes first, so the result is not in time order: 10 to 30 with 20 to 40 gives
  // 20 to 30, 10 to 20, 30 to 40.
  std::vector<Ref<DateRange>> out{common};
  for (auto& r : complementWithRange(*common)) out.push_back(r);
  for (auto& r : other->complementWithRange(*common)) out.push_back(r);
  return out;
}

std::vector<Ref<DateRange>> DateRange::partitionsForArray(
    const std::vector<Ref<TimeInterval>>& intervals, const DateRange& range) {
  const int64_t start = range.fromDate_ ? range.fromDate_->seconds() : 0;
  const int64_t end = range.toDate_ ? range.toDate_->seconds() : 0;
  // The set sorts the cuts and drops duplicates, so no piece is empty. Range 0 to 100 with
  // intervals 20 to 50 and 50 to 120 has points 0, 20, 50, 100 and gives three pieces; a
  // zero-length range gives none.
  std::set<int64_t> points{start, end};
  for (const auto& interval : intervals) {
    if (!interval || !interval->range) continue;
    for (const auto& d : {interval->range->fromDate(), interval->range->toDate()}) {
      if (!d) continue;
      const int64_t s = d->seconds();
      if (s > start && s < end) points.insert(s);
    }
  }
  std::vector<Ref<DateRange>> pieces;
  for (auto it = points.begin(); it != points.end() && std::next(it) != points.end(); ++it) {
    auto piece = std::make_shared<DateRange>();
    piece->setFromDateSeconds(*it);
    piece->setToDateSeconds(*std::next(it));
    pieces.push_back(piece);
  }
  return pieces;
}

Ref<DateRange> DateRange::mergeWithRange(const DateRange& other) const {
  auto r = std::make_shared<DateRange>();
  r->setFromDate(secondsOf(other.fromDate_) < secondsOf(fromDate_) ? other.fromDate_ : fromDate_);
  r->setToDate(secondsOf(other.toDate_) > secondsOf(toDate_) ? other.toDate_ : toDate_);
  return r;
}

std::vector<Ref<DateRange>> DateRange::mergeIntersectingRanges(
    const std::vector<Ref<DateRange>>& ranges) {
  // Sort by start, then sweep: a range that starts at or before the end of the union so far
  // joins it, otherwise it opens the next one. The result never covers an instant twice.
  std::vector<Ref<DateRange>> sorted;
  for (const auto& r : ranges)
    if (r) sorted.push_back(r);
  // Sorting by start means that only the last merged range can reach the next one, so one
  // comparison per range is enough.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) {
    return secondsOf(x->fromDate_) < secondsOf(y->fromDate_);
  });
  std::vector<Ref<DateRange>> merged;
  for (const auto& r : sorted) {
    // Touching ranges join too: 10 to 20, 20 to 30 and 40 to 50 become 10 to 30 and 40 to 50.
    if (!merged.empty() && secondsOf(r->fromDate_) <= secondsOf(merged.back()->toDate_)) {
      merged.back() = merged.back()->mergeWithRange(*r);
    } else {
      // Cloned so that the result shares no objects with the input.
      merged.push_back(r->clone());
    }
  }
  return merged;
}

bool DateRange::isEqual(const DateRange& other) const {
  return fromDate_ && other.fromDate_ && toDate_ && other.toDate_ &&
         *fromDate_ == *other.fromDate_ && *toDate_ == *other.toDate_;
}

std::size_t DateRange::hash() const {
  // Equal ranges hash alike, as isEqual() requires. The reverse does not hold: an absent date
  // hashes like 0, and swapped ends give the same sum.
  std::hash<double> h;
  return h(secondsOf(fromDate_)) + h(secondsOf(toDate_));
}

Ref<DateRange> DateRange::clone() const {
  auto r = std::make_shared<DateRange>();
  r->setFromDate(fromDate_);
  r->setToDate(toDate_);
  return r;
}
