// Shared helpers of the model tests: local wall-clock dates in the pinned zone, ranges, intervals
// and logs in one line each, and a fixture that removes any installed look-up hooks.
#pragma once
#include <optional>
#include <string>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/DateRange.h"
#include "Classes/Model/ModelLookup.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "tests/support/ZentrelTest.h"

class ModelTest : public ZentrelTest {
 protected:
  void TearDown() override {
    ModelLookup::reset();
    ZentrelTest::TearDown();
  }
};

// A wall-clock time in the current default zone, with fractions of a second.
inline Date local(long y, long mo, long d, long h = 0, long mi = 0, double s = 0) {
  DateComponents c = DateComponents::ymd(y, mo, d);
  c.hour = h;
  c.minute = mi;
  c.second = 0;
  return DateExtension::dateFromComponents(c).dateByAddingTimeInterval(s);
}

inline Ref<DateRange> range(Date from, Date to) { return DateRange::dateRangeFrom(from, to); }
inline Ref<DateRange> range(double from, double to) { return range(Date(from), Date(to)); }

inline Ref<TimeInterval> interval(Date from, Date to, std::optional<std::string> guid = {},
                                  std::optional<std::string> logGuid = {},
                                  std::optional<std::string> categoryGuid = {}) {
  auto i = std::make_shared<TimeInterval>();
  i->range = range(from, to);
  i->guid = std::move(guid);
  i->logGuid = std::move(logGuid);
  i->categoryGuid = std::move(categoryGuid);
  return i;
}
inline Ref<TimeInterval> interval(double from, double to) { return interval(Date(from), Date(to)); }
