/*
 * Does calendar arithmetic by setting up an ICU Gregorian calendar and reading or moving its
 * fields. Date operations take a clone from Impl::make(), which keeps one configured prototype and
 * builds it again when the zone, the locale or a week setting changes. Dates go in through
 * setTime(), small helpers read fields, add to them or cut back to midnight, and timeOf() turns
 * the result into a Date. Nanoseconds are worked out on the Date itself, since ICU counts in
 * milliseconds. The name lists take another path, through ICU's date symbols for the calendar's
 * locale.
 */
#include "platform/foundation/Calendar.h"

#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>

#include <climits>
#include <cmath>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/IcuBridge.h"

using icubridge::fromUDate;
using icubridge::toIcu;
using icubridge::toUDate;
using icubridge::toUtf8;

struct Calendar::Impl {
  // Absent: follow the process default at each call.
  std::optional<TimeZone> zone;
  std::optional<Locale> locale;
  // Absent week settings leave the locale's own values in force.
  std::optional<int> firstWeekday;
  std::optional<int> minimumDays;

  // A configured ICU calendar, rebuilt when the zone or locale in effect changes; every
  // operation works on a clone, so const calls never share mutable ICU state.
  mutable std::mutex mutex;
  mutable std::unique_ptr<icu::Calendar> prototype;
  // Zone name and locale identifier the prototype was built for. The week settings are not part of
  // it, so their setters must call invalidate().
  mutable std::string prototypeKey;

  Impl() = default;
  // Copies the settings only: a mutex can't be copied, and the new object builds its own prototype
  // on first use.
  Impl(const Impl& o)
      : zone(o.zone), locale(o.locale), firstWeekday(o.firstWeekday), minimumDays(o.minimumDays) {}

  TimeZone effectiveZone() const { return zone ? *zone : TimeZone::defaultTimeZone(); }
  Locale effectiveLocale() const { return locale ? *locale : Locale::currentLocale(); }

  // The old key may stay, because make() checks for a missing prototype before it compares keys.
  void invalidate() {
    std::lock_guard lock(mutex);
    prototype.reset();
  }

  // Returns a calendar the caller owns and may change freely. The zone and locale are read afresh
  // on each call, which is how an autoupdating calendar notices a new default.
  std::unique_ptr<icu::Calendar> make() const {
    TimeZone z = effectiveZone();
    Locale l = effectiveLocale();
    std::string key = z.name() + "|" + l.localeIdentifier();
    std::lock_guard lock(mutex);
    if (!prototype || key != prototypeKey) {
      UErrorCode status = U_ZERO_ERROR;
      auto cal = std::make_unique<icu::GregorianCalendar>(z.impl().zone->clone(), toIcu(l), status);
      if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        // The failed attempt already took ownership of its zone, so this one needs a fresh clone.
        // It uses ICU's default locale.
        cal = std::make_unique<icu::GregorianCalendar>(z.impl().zone->clone(), status);
      }
      // Explicit week settings go on after the locale's values and are applied again at every
      // rebuild, so they outlast a change of locale.
      if (firstWeekday) cal->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(*firstWeekday));
      if (minimumDays) cal->setMinimalDaysInFirstWeek(static_cast<uint8_t>(*minimumDays));
      // An ambiguous wall-clock time (the repeated hour in autumn) means its first occurrence;
      // a skipped one (spring) moves forward by the gap.
      cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
      // With a gap from 02:00 to 03:00, a requested 02:30 becomes 03:30.
      cal->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
      prototype = std::move(cal);
      prototypeKey = key;
    }
    // Cloned while the lock is still held, since another thread could otherwise replace the
    // prototype in the middle of the copy.
    return std::unique_ptr<icu::Calendar>(prototype->clone());
  }
};

namespace {
// Takes a non-const calendar because ICU may compute fields when they are read. A failure reads as
// 0, which for UCAL_MONTH is also January.
int32_t get(icu::Calendar& cal, UCalendarDateFields field) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t v = cal.get(field, status);
  return U_SUCCESS(status) ? v : 0;
}

// Reading the time makes ICU resolve the fields set so far. A failure gives a default Date.
Date timeOf(icu::Calendar& cal) {
  UErrorCode status = U_ZERO_ERROR;
  UDate t = cal.getTime(status);
  return U_SUCCESS(status) ? fromUDate(t) : Date();
}

void setTime(icu::Calendar& cal, Date d) {
  UErrorCode status = U_ZERO_ERROR;
  cal.setTime(toUDate(d), status);
}

// ICU adds in 32-bit steps.
void add(icu::Calendar& cal, UCalendarDateFields field, long amount) {
  // An amount of 3,000,000,000 goes in as 2,147,483,647 and then 852,516,353; negative amounts are
  // split the same way, and 0 makes no call.
  while (amount != 0) {
    long step = amount > INT32_MAX ? INT32_MAX : amount < INT32_MIN ? INT32_MIN : amount;
    UErrorCode status = U_ZERO_ERROR;
    cal.add(field, static_cast<int32_t>(step), status);
    amount -= step;
  }
}

// Seconds past the whole second, from 0 up to but not including 1. Flooring keeps this true before
// 1970: -0.25 gives 0.75.
double fraction(Date d) {
  double t = d.timeIntervalSince1970();
  return t - std::floor(t);
}

// Moves `cal` to 00:00 of its current day (01:00 where midnight is skipped).
void toStartOfDay(icu::Calendar& cal) {
  // Read before clear() wipes them. The era is needed as well, or a BC date would land in the AD
  // year of the same number.
  int32_t era = get(cal, UCAL_ERA), year = get(cal, UCAL_YEAR), month = get(cal, UCAL_MONTH),
          day = get(cal, UCAL_DATE);
  // Clearing also drops the week fields and the time of day, so ICU resolves the date from the
  // four fields below and takes the time as midnight.
  cal.clear();
  cal.set(UCAL_ERA, era);
  cal.set(UCAL_YEAR, year);
  cal.set(UCAL_MONTH, month);
  cal.set(UCAL_DATE, day);
}

// Copies the names out as UTF-8, leaving out the first `skip` slots.
std::vector<std::string> symbols(const icu::UnicodeString* list, int32_t count, int32_t skip) {
  std::vector<std::string> out;
  for (int32_t i = skip; i < count; ++i) out.push_back(toUtf8(list[i]));
  return out;
}
}  // namespace

Calendar::Calendar() : impl_(std::make_unique<Impl>()) {
  impl_->zone = TimeZone::defaultTimeZone();
  impl_->locale = Locale::currentLocale();
}
Calendar::~Calendar() = default;
Calendar::Calendar(const Calendar& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
// The new Impl comes without a prototype, so the next operation builds one from the copied
// settings.
Calendar& Calendar::operator=(const Calendar& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
// A move hands over the Impl and leaves the source without one; assign to the source before
// calling it again.
Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;

Calendar Calendar::currentCalendar() { return Calendar(); }

// Starts from a fixed calendar and removes both settings, so effectiveZone() and effectiveLocale()
// fall through to the defaults.
Calendar Calendar::autoupdatingCurrentCalendar() {
  Calendar c;
  c.impl_->zone.reset();
  c.impl_->locale.reset();
  return c;
}

TimeZone Calendar::timeZone() const { return impl_->effectiveZone(); }
void Calendar::setTimeZone(const TimeZone& zone) {
  impl_->zone = zone;
  // The key holds just the zone's name, so this reset is what picks up a zone of the same name
  // with different rules.
  impl_->invalidate();
}
Locale Calendar::locale() const { return impl_->effectiveLocale(); }
void Calendar::setLocale(const Locale& locale) {
  impl_->locale = locale;
  impl_->invalidate();
}
// Asks the configured calendar, so an explicit setting and the locale's default come back the same
// way.
int Calendar::firstWeekday() const { return impl_->make()->getFirstDayOfWeek(); }
void Calendar::setFirstWeekday(int weekday) {
  // An out-of-range day is ignored and the earlier setting stays.
  if (weekday < 1 || weekday > 7) return;
  impl_->firstWeekday = weekday;
  impl_->invalidate();
}
int Calendar::minimumDaysInFirstWeek() const { return impl_->make()->getMinimalDaysInFirstWeek(); }
void Calendar::setMinimumDaysInFirstWeek(int days) {
  if (days < 1 || days > 7) return;
  impl_->minimumDays = days;
  impl_->invalidate();
}

DateComponents Calendar::components(CalendarUnits units, Date date) const {
  auto cal = impl_->make();
  setTime(*cal, date);
  DateComponents c;
  if (units & CalendarUnitEra) c.era = get(*cal, UCAL_ERA);
  if (units & CalendarUnitYear) c.year = get(*cal, UCAL_YEAR);
  // ICU counts months from 0, DateComponents from 1.
  if (units & CalendarUnitMonth) c.month = get(*cal, UCAL_MONTH) + 1;
  if (units & CalendarUnitDay) c.day = get(*cal, UCAL_DATE);
  if (units & CalendarUnitHour) c.hour = get(*cal, UCAL_HOUR_OF_DAY);
  if (units & CalendarUnitMinute) c.minute = get(*cal, UCAL_MINUTE);
  if (units & CalendarUnitSecond) c.second = get(*cal, UCAL_SECOND);
  if (units & CalendarUnitNanosecond) {
    // Taken from the Date, not from ICU's milliseconds. The cap stops rounding from reaching a
    // full second: 0.9999999996 would otherwise give 1,000,000,000.
    c.nanosecond = std::min(999999999L, std::lround(fraction(date) * 1e9));
  }
  if (units & CalendarUnitWeekday) c.weekday = get(*cal, UCAL_DAY_OF_WEEK);
  if (units & CalendarUnitWeekdayOrdinal) c.weekdayOrdinal = get(*cal, UCAL_DAY_OF_WEEK_IN_MONTH);
  // August is month 7 in ICU, and 7 / 3 + 1 gives quarter 3.
  if (units & CalendarUnitQuarter) c.quarter = get(*cal, UCAL_MONTH) / 3 + 1;
  if (units & CalendarUnitWeekOfMonth) c.weekOfMonth = get(*cal, UCAL_WEEK_OF_MONTH);
  if (units & CalendarUnitWeekOfYear) c.weekOfYear = get(*cal, UCAL_WEEK_OF_YEAR);
  if (units & CalendarUnitYearForWeekOfYear) c.yearForWeekOfYear = get(*cal, UCAL_YEAR_WOY);
  return c;
}

// Each fieldDifference() call also moves `cal` towards the target by the amount it returns, so the
// next unit measures just what is left. That is why the order must run from large to small. From 1
// January to 15 March, month and day give 2 and 14; day alone gives 73 in a common year. The
// values are negative when `to` is earlier.
DateComponents Calendar::components(CalendarUnits units, Date from, Date to) const {
  auto cal = impl_->make();
  setTime(*cal, from);
  UDate target = toUDate(to);
  DateComponents c;
  auto diff = [&](UCalendarDateFields field) -> long {
    UErrorCode status = U_ZERO_ERROR;
    int32_t d = cal->fieldDifference(target, field, status);
    return U_SUCCESS(status) ? d : 0;
  };
  if (units & CalendarUnitEra) c.era = diff(UCAL_ERA);
  if (units & CalendarUnitYear) c.year = diff(UCAL_YEAR);
  if (units & CalendarUnitQuarter) {
    long months = diff(UCAL_MONTH);
    c.quarter = months / 3;
    // With 8 months between the dates, the quarter is 2 and `cal` steps back 2 months, which the
    // month unit then finds again. A negative remainder steps it forward in the same way.
    add(*cal, UCAL_MONTH, -(months % 3));  // leave the rest for smaller units
  }
  if (units & CalendarUnitMonth) c.month = diff(UCAL_MONTH);
  if (units & CalendarUnitWeekOfYear) c.weekOfYear = diff(UCAL_WEEK_OF_YEAR);
  // If both week units are asked for, weekOfYear has already taken the whole weeks and this one
  // gives 0.
  if (units & CalendarUnitWeekOfMonth) c.weekOfMonth = diff(UCAL_WEEK_OF_MONTH);
  if (units & CalendarUnitDay) c.day = diff(UCAL_DATE);
  if (units & CalendarUnitHour) c.hour = diff(UCAL_HOUR_OF_DAY);
  if (units & CalendarUnitMinute) c.minute = diff(UCAL_MINUTE);
  if (units & CalendarUnitSecond) c.second = diff(UCAL_SECOND);
  if (units & CalendarUnitNanosecond) {
    // Counts everything the larger units left over, so it can exceed a second: asked for alone
    // over a span of 2 seconds, it gives 2,000,000,000.
    c.nanosecond = std::lround(to.timeIntervalSinceDate(timeOf(*cal)) * 1e9);
  }
  return c;
}

long Calendar::component(CalendarUnit unit, Date date) const {
  // A unit that components() leaves absent reads as 0.
  return components(unit, date).valueForComponent(unit).value_or(0);
}

Date Calendar::dateFromComponents(const DateComponents& c) const {
  auto cal = impl_->make();
  cal->clear();
  if (c.era) cal->set(UCAL_ERA, static_cast<int32_t>(*c.era));
  // Week-based dates are used just when no plain year is given; month and day are then ignored.
  // With Monday as first weekday and 4 minimum days, week 1 of 2021 without a weekday is 4 January
  // 2021.
  if (c.yearForWeekOfYear && c.weekOfYear && !c.year) {
    cal->set(UCAL_YEAR_WOY, static_cast<int32_t>(*c.yearForWeekOfYear));
    cal->set(UCAL_WEEK_OF_YEAR, static_cast<int32_t>(*c.weekOfYear));
    cal->set(UCAL_DAY_OF_WEEK, static_cast<int32_t>(c.weekday.value_or(cal->getFirstDayOfWeek())));
  } else {
    // Absent fields take their smallest value, as on the platform (ICU would take 1970).
    cal->set(UCAL_YEAR, static_cast<int32_t>(c.year.value_or(1)));
    // Finds the nth weekday of a month: weekday 5 with ordinal 4 in November 2023 is Thursday the
    // 23rd. A given day takes precedence, and the weekday is then ignored.
    if (c.weekday && c.weekdayOrdinal && !c.day) {
      cal->set(UCAL_MONTH, static_cast<int32_t>(c.month.value_or(1) - 1));
      cal->set(UCAL_DAY_OF_WEEK, static_cast<int32_t>(*c.weekday));
      cal->set(UCAL_DAY_OF_WEEK_IN_MONTH, static_cast<int32_t>(*c.weekdayOrdinal));
    } else {
      cal->set(UCAL_MONTH, static_cast<int32_t>(c.month.value_or(1) - 1));
      // Out-of-range days roll over backwards too: day 0 is the last day of the month before.
      cal->set(UCAL_DATE, static_cast<int32_t>(c.day.value_or(1)));
    }
  }
  cal->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(c.hour.value_or(0)));
  cal->set(UCAL_MINUTE, static_cast<int32_t>(c.minute.value_or(0)));
  cal->set(UCAL_SECOND, static_cast<int32_t>(c.second.value_or(0)));
  Date d = timeOf(*cal);
  // Added after ICU has resolved the time, because its milliseconds can't hold nanoseconds.
  if (c.nanosecond) d = d.dateByAddingTimeInterval(static_cast<double>(*c.nanosecond) / 1e9);
  return d;
}

Date Calendar::dateWithEra(long era, long year, long month, long day, long hour, long minute,
                           long second) const {
  DateComponents c = DateComponents::ymd(year, month, day);
  // Uses ICU's numbering, 0 for BC and 1 for AD.
  c.era = era;
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  return dateFromComponents(c);
}

// The order decides the result when a month clamps the day. In a common year, 30 January plus 1
// month and 1 day goes to 28 February and then 1 March; adding the day first would end on 28
// February.
Date Calendar::dateByAddingComponents(const DateComponents& c, Date date) const {
  auto cal = impl_->make();
  setTime(*cal, date);
  if (c.era) add(*cal, UCAL_ERA, *c.era);
  if (c.year) add(*cal, UCAL_YEAR, *c.year);
  if (c.quarter) add(*cal, UCAL_MONTH, *c.quarter * 3);
  if (c.month) add(*cal, UCAL_MONTH, *c.month);
  if (c.weekOfYear) add(*cal, UCAL_WEEK_OF_YEAR, *c.weekOfYear);
  // Both week units move the date by 7 days for each week, and weekday below simply adds days.
  if (c.weekOfMonth) add(*cal, UCAL_WEEK_OF_YEAR, *c.weekOfMonth);
  if (c.day) add(*cal, UCAL_DATE, *c.day);
  if (c.weekday) add(*cal, UCAL_DATE, *c.weekday);
  // Hours and smaller are elapsed time, not wall-clock time.
  Date d = timeOf(*cal);
  // At noon on the day before clocks go forward, adding 24 hours gives 13:00 the next day, while
  // adding 1 day gives 12:00.
  double seconds = static_cast<double>(c.hour.value_or(0)) * 3600 +
                   static_cast<double>(c.minute.value_or(0)) * 60 +
                   static_cast<double>(c.second.value_or(0)) +
                   static_cast<double>(c.nanosecond.value_or(0)) / 1e9;
  return d.dateByAddingTimeInterval(seconds);
}

Date Calendar::dateByAddingUnit(CalendarUnit unit, long value, Date date) const {
  DateComponents c;
  c.setValue(value, unit);
  return dateByAddingComponents(c, date);
}

Date Calendar::dateBySettingHour(long hour, long minute, long second, Date date) const {
  auto cal = impl_->make();
  setTime(*cal, date);
  // Starting from the cut-back day also drops any fraction of a second. Values past the end roll
  // over, so hour 24 is the next midnight.
  toStartOfDay(*cal);
  cal->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(hour));
  cal->set(UCAL_MINUTE, static_cast<int32_t>(minute));
  cal->set(UCAL_SECOND, static_cast<int32_t>(second));
  return timeOf(*cal);
}

Date Calendar::startOfDayForDate(Date date) const {
  auto cal = impl_->make();
  setTime(*cal, date);
  toStartOfDay(*cal);
  return timeOf(*cal);
}

// Works out the first instant of the period and of the one after it; the interval is the distance
// between them. Either output may be null. For an unsupported unit it returns false and leaves
// both outputs untouched.
bool Calendar::rangeOfUnit(CalendarUnit unit, Date* startDate, double* interval, Date date) const {
  auto cal = impl_->make();
  setTime(*cal, date);
  Date start, end;
  switch (unit) {
    case CalendarUnitSecond:
    case CalendarUnitMinute:
    case CalendarUnitHour: {
      // Seconds since the unit began. For the hour at 10:20:30.5 that is 30.5 + 20 * 60 = 1230.5.
      double into = fraction(date) + get(*cal, UCAL_SECOND);
      if (unit != CalendarUnitSecond) into += 60.0 * get(*cal, UCAL_MINUTE);
      // Back to the local boundary, so +05:30 zones get their own hours.
      start = date.dateByAddingTimeInterval(-into);
      end = start.dateByAddingTimeInterval(unit == CalendarUnitSecond   ? 1
                                           : unit == CalendarUnitMinute ? 60
                                                                        : 3600);
      break;
    }
    case CalendarUnitDay:
    case CalendarUnitWeekday:
      toStartOfDay(*cal);
      start = timeOf(*cal);
      // A calendar day is added, not 86,400 seconds, so a day shortened to 23 hours by a change at
      // 02:00 measures 82,800.
      add(*cal, UCAL_DATE, 1);
      end = timeOf(*cal);
      break;
    case CalendarUnitWeekOfYear:
    case CalendarUnitWeekOfMonth: {
      // Days since the week began. Adding 7 keeps the remainder from going negative: Sunday (1) in
      // a week starting on Monday (2) gives (1 - 2 + 7) % 7 = 6.
      int back = (get(*cal, UCAL_DAY_OF_WEEK) - cal->getFirstDayOfWeek() + 7) % 7;
      toStartOfDay(*cal);
      add(*cal, UCAL_DATE, -back);
      toStartOfDay(*cal);  // re-anchor at midnight if the walk crossed a skipped midnight
      start = timeOf(*cal);
      add(*cal, UCAL_DATE, 7);
      toStartOfDay(*cal);
      end = timeOf(*cal);
      break;
    }
    case CalendarUnitMonth:
    case CalendarUnitQuarter:
    case CalendarUnitYear: {
      int32_t month = get(*cal, UCAL_MONTH);
      // Integer division finds the quarter's first month: August, 7, gives 7 / 3 * 3 = 6, which is
      // July.
      int32_t firstMonth = unit == CalendarUnitMonth     ? month
                           : unit == CalendarUnitQuarter ? month / 3 * 3
                                                         : 0;
      // Must be set before the fields are read back: 31 May moved to April with its day kept would
      // roll over to 1 May.
      cal->set(UCAL_DATE, 1);
      cal->set(UCAL_MONTH, firstMonth);
      toStartOfDay(*cal);
      start = timeOf(*cal);
      // Stepping from the 1st can't clamp the day, and the length follows the real calendar, leap
      // years included.
      add(*cal, unit == CalendarUnitYear ? UCAL_YEAR : UCAL_MONTH,
          unit == CalendarUnitMonth     ? 1
          : unit == CalendarUnitQuarter ? 3
                                        : 1);
      toStartOfDay(*cal);
      end = timeOf(*cal);
      break;
    }
    default:
      return false;
  }
  if (startDate) *startDate = start;
  if (interval) *interval = end.timeIntervalSinceDate(start);
  return true;
}

Date Calendar::startOfUnit(CalendarUnit unit, Date date) const {
  // Stays as the answer when rangeOfUnit() doesn't support the unit, so the date comes back
  // unchanged.
  Date start = date;
  rangeOfUnit(unit, &start, nullptr, date);
  return start;
}

Calendar::Range Calendar::rangeOfUnit(CalendarUnit smaller, CalendarUnit larger, Date date) const {
  auto cal = impl_->make();
  setTime(*cal, date);
  UErrorCode status = U_ZERO_ERROR;
  // Depends on the date held by `cal`: February 2024 gives 29, and that year 366 days.
  auto actualMax = [&](UCalendarDateFields f) -> long { return cal->getActualMaximum(f, status); };
  if (smaller == CalendarUnitDay && larger == CalendarUnitMonth) {
    return {1, actualMax(UCAL_DATE)};
  }
  if (smaller == CalendarUnitDay && larger == CalendarUnitYear) {
    return {1, actualMax(UCAL_DAY_OF_YEAR)};
  }
  if (smaller == CalendarUnitMonth && larger == CalendarUnitYear) return {1, 12};
  if (smaller == CalendarUnitWeekday &&
      (larger == CalendarUnitWeekOfYear || larger == CalendarUnitWeekOfMonth)) {
    return {1, 7};
  }
  // Clock units count from 0, unlike days and months, and 24 is the nominal count even on a day of
  // 23 or 25 hours.
  if (smaller == CalendarUnitHour && larger == CalendarUnitDay) return {0, 24};
  if (smaller == CalendarUnitMinute && larger == CalendarUnitHour) return {0, 60};
  if (smaller == CalendarUnitSecond && larger == CalendarUnitMinute) return {0, 60};
  // Location 0 and length 0.
  return {};  // pairs nobody asks for
}

// Both dates are cut back to their own midnight first, so 23:59 and 00:01 two minutes later are
// one day apart. One calendar serves for both: the end is saved as a plain time before `cal` is
// set to `a`.
long Calendar::daysBetween(Date a, Date b) const {
  auto cal = impl_->make();
  setTime(*cal, b);
  toStartOfDay(*cal);
  UDate end = toUDate(timeOf(*cal));
  setTime(*cal, a);
  toStartOfDay(*cal);
  UErrorCode status = U_ZERO_ERROR;
  int32_t days = cal->fieldDifference(end, UCAL_DATE, status);
  return U_SUCCESS(status) ? days : 0;
}

// Compares the days as seen in this calendar's zone. The era takes part so that year 1 BC and year
// 1 AD stay different.
bool Calendar::isDate(Date a, Date inSameDayAsDate) const {
  constexpr CalendarUnits kDay =
      CalendarUnitEra | CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay;
  return components(kDay, a) == components(kDay, inSameDayAsDate);
}

bool Calendar::isDateInToday(Date date) const { return isDate(date, Clock::now()); }
bool Calendar::isDateInYesterday(Date date) const {
  // Goes back a calendar day, not 24 hours: at 23:30 on a 25-hour day, 24 hours earlier is 00:30
  // of the same day.
  return isDate(date, dateByAddingUnit(CalendarUnitDay, -1, Clock::now()));
}
bool Calendar::isDateInTomorrow(Date date) const {
  return isDate(date, dateByAddingUnit(CalendarUnitDay, 1, Clock::now()));
}

namespace {
std::unique_ptr<icu::DateFormatSymbols> symbolsFor(const Locale& l) {
  UErrorCode status = U_ZERO_ERROR;
  // Naming the calendar type keeps Gregorian month names for locales whose usual calendar is
  // another one.
  auto s = std::make_unique<icu::DateFormatSymbols>(toIcu(l), "gregorian", status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    // Falls back to ICU's default locale, so callers get a usable object instead of an error.
    s = std::make_unique<icu::DateFormatSymbols>(status);
  }
  return s;
}
}  // namespace

std::vector<std::string> Calendar::monthSymbols() const {
  int32_t n = 0;
  auto s = symbolsFor(locale());
  // The array belongs to `s`, so the names are copied out before it goes; `n` receives the array's
  // length.
  auto* list = s->getMonths(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
  return symbols(list, n, 0);
}
std::vector<std::string> Calendar::shortMonthSymbols() const {
  int32_t n = 0;
  auto s = symbolsFor(locale());
  auto* list = s->getMonths(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
  return symbols(list, n, 0);
}
// The form for a month named on its own, without a day. Some languages inflect it: Russian has
// "январь" here and "января" in monthSymbols().
std::vector<std::string> Calendar::standaloneMonthSymbols() const {
  int32_t n = 0;
  auto s = symbolsFor(locale());
  auto* list = s->getMonths(n, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  return symbols(list, n, 0);
}
// ICU's weekday lists have an empty slot 0 so that index 1 is Sunday.
std::vector<std::string> Calendar::weekdaySymbols() const {
  int32_t n = 0;
  auto s = symbolsFor(locale());
  auto* list = s->getWeekdays(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
  return symbols(list, n, 1);
}
std::vector<std::string> Calendar::shortWeekdaySymbols() const {
  int32_t n = 0;
  auto s = symbolsFor(locale());
  auto* list =
      s->getWeekdays(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
  return symbols(list, n, 1);
}
// Narrow names need not be unique: in English both Sunday and Saturday are "S". Use the index to
// tell days apart.
std::vector<std::string> Calendar::veryShortWeekdaySymbols() const {
  int32_t n = 0;
  auto s = symbolsFor(locale());
  auto* list =
      s->getWeekdays(n, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
  return symbols(list, n, 1);
}
