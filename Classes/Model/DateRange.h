// A span between two instants, with the overlap, intersection, complement, partition and merge
// operations that the activity service, the statistics and the history use.
//
// Each end is kept twice: the date (seconds with fractions) and a whole-second mirror truncated
// toward zero, which is what the database stores and what the overlap test compares. The setters
// keep the two in step. Mirrors are 64-bit so ranges after 2038 stay correct.
//
// A reference type (Ref<DateRange>); `clone()` copies both dates. No locking: one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class TimeInterval;

class DateRange : public std::enable_shared_from_this<DateRange> {
 public:
  DateRange() = default;

  // A new range; an absent `to` takes `from`, an absent `from` takes `to`, and both absent give a
  // zero-length range at the current time.
  static Ref<DateRange> dateRangeFrom(std::optional<Date> from, std::optional<Date> to);

  const std::optional<Date>& fromDate() const { return fromDate_; }
  const std::optional<Date>& toDate() const { return toDate_; }
  void setFromDate(std::optional<Date> d);  // also sets fromDateSeconds (absent gives 0)
  void setToDate(std::optional<Date> d);    // also sets toDateSeconds (absent gives 0)

  int64_t fromDateSeconds() const { return fromDateSeconds_; }
  int64_t toDateSeconds() const { return toDateSeconds_; }
  void setFromDateSeconds(int64_t s);  // also sets fromDate to exactly s seconds after 1970
  void setToDateSeconds(int64_t s);

  // toDateSeconds - fromDateSeconds.
  int64_t duration() const;

  // 0 none (also when `other` strictly contains this range), 1 other starts inside and ends at or
  // after this end, 2 other starts before and ends inside, 3 other lies inside.
  int32_t intersectionTypeWithRange(const DateRange& other) const;
  // On whole seconds: a common stretch of at least one second; touching ranges do not intersect.
  bool intersectsRange(const DateRange& other) const;
  // Half-open: fromDate <= d < toDate.
  bool containsDate(Date d) const;
  // Both ends on the same calendar day in the current zone.
  bool isOneDay() const;
  // The common part with fractions kept, or empty when there is none.
  Ref<DateRange> intersectionWithRange(const DateRange& other) const;
  // The parts of this range outside `other`: 0, 1 or 2 new ranges (disjoint gives none).
  std::vector<Ref<DateRange>> complementWithRange(const DateRange& other) const;
  // The intersection, then this range's and the other's complements with it; or both ranges
  // themselves (not copies) when they do not intersect.
  std::vector<Ref<DateRange>> partitionsWithRange(const Ref<DateRange>& other);
  // Cuts `range` at every whole-second interval bound strictly inside it; pieces in time order.
  static std::vector<Ref<DateRange>> partitionsForArray(
      const std::vector<Ref<TimeInterval>>& intervals, const DateRange& range);
  // Earliest start to latest end (this range's end wins ties).
  Ref<DateRange> mergeWithRange(const DateRange& other) const;
  // The union of the ranges as disjoint, non-touching ranges sorted by start. Every input range
  // is covered, and no instant is covered twice, whatever the order or nesting of the input.
  static std::vector<Ref<DateRange>> mergeIntersectingRanges(
      const std::vector<Ref<DateRange>>& ranges);

  // Both dates equal (an absent date equals nothing).
  bool isEqual(const DateRange& other) const;
  std::size_t hash() const;
  Ref<DateRange> clone() const;

 private:
  std::optional<Date> fromDate_;
  std::optional<Date> toDate_;
  int64_t fromDateSeconds_ = 0;
  int64_t toDateSeconds_ = 0;
};
