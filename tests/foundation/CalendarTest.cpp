/*
 * Checks how Calendar and TimeZone turn instants into calendar fields and back, find the bounds of
 * days, weeks, months and years, and add or count days across clock changes. Two helpers carry the
 * tests: calendarIn builds a calendar for a named zone, and local turns a wall-clock time into a
 * Date through dateFromComponents. Many expectations are themselves built with local, so a fault
 * there could show on both sides; the spelled-out fields and raw timestamps tie the results to
 * fixed values. The clock is pinned, which keeps "today" the same in each run.
 */
#include <string>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "tests/support/ZentrelTest.h"

namespace {
// A firstWeekday of 0 keeps the one the locale gives; otherwise days count from 1 for Sunday to 7
// for Saturday. The zone lookup is dereferenced unchecked, so the name must be a known one.
Calendar calendarIn(const std::string& zone, int firstWeekday = 0) {
  Calendar cal = Calendar::currentCalendar();
  cal.setTimeZone(*TimeZone::timeZoneWithName(zone));
  if (firstWeekday) cal.setFirstWeekday(firstWeekday);
  return cal;
}

// The time defaults to midnight. A wall-clock time that is skipped or repeated by a clock change
// is resolved by dateFromComponents.
Date local(const Calendar& cal, long y, long mo, long d, long h = 0, long mi = 0, long s = 0) {
  DateComponents c = DateComponents::ymd(y, mo, d);
  c.hour = h;
  c.minute = mi;
  c.second = s;
  return cal.dateFromComponents(c);
}

// The week-of-year units are left out, which lets the first test check that a field not asked for
// stays empty.
constexpr CalendarUnits kAll = CalendarUnitEra | CalendarUnitYear | CalendarUnitMonth |
                               CalendarUnitDay | CalendarUnitHour | CalendarUnitMinute |
                               CalendarUnitSecond | CalendarUnitNanosecond | CalendarUnitWeekday;
}  // namespace

class CalendarTest : public ZentrelTest {};

TEST_F(CalendarTest, ComponentsFollowTheCalendarsZone) {
  Date at(kPinnedNow + 0.25);  // 2026-03-02 09:00:00.25 UTC, a Monday
  // A quarter second is exact in binary, so it comes out as precisely 250000000 nanoseconds and
  // survives the round trip below.
  DateComponents berlin = calendarIn("Europe/Berlin").components(kAll, at);
  EXPECT_EQ(berlin.description(),
            "era=1 year=2026 month=3 day=2 hour=10 minute=0 second=0 nanosecond=250000000 "
            "weekday=2");
  DateComponents ny = calendarIn("America/New_York").components(kAll, at);
  // New York is five hours behind UTC on this date, so 09:00 becomes 04:00.
  EXPECT_EQ(ny.hour, 4);
  EXPECT_FALSE(ny.weekOfYear.has_value());  // not asked for
  // At 09:00 UTC it is 22:00 on the 2nd in Auckland, 13 hours ahead, and still 23:00 on the 1st in
  // Honolulu, 10 hours behind.
  EXPECT_EQ(calendarIn("Pacific/Auckland").component(CalendarUnitDay, Date(kPinnedNow)), 2);
  EXPECT_EQ(calendarIn("Pacific/Honolulu").component(CalendarUnitDay, Date(kPinnedNow)), 1);

  Calendar berlinCal = calendarIn("Europe/Berlin");
  EXPECT_EQ(berlinCal.dateFromComponents(berlin), at);
  // Absent fields take their smallest value; out-of-range ones roll over.
  DateComponents monthOnly;
  monthOnly.year = 2026;
  // Month 13 of 2026 is January 2027; the absent day and time become the 1st at midnight.
  monthOnly.month = 13;
  EXPECT_EQ(berlinCal.dateFromComponents(monthOnly), local(berlinCal, 2027, 1, 1));
  // Day 0 of March is the last day of February, the 29th in a leap year.
  EXPECT_EQ(berlinCal.dateFromComponents(DateComponents::ymd(2024, 3, 0)),
            local(berlinCal, 2024, 2, 29));
}

TEST_F(CalendarTest, DefaultsComeFromZoneAndLocale) {
  setZone("Europe/Berlin");
  // currentCalendar keeps the zone it was made with, while the autoupdating one looks it up at
  // each use. The zone change below therefore moves just the second: 04:00 in New York against
  // 10:00 in Berlin.
  Calendar snapshot = Calendar::currentCalendar();
  Calendar following = Calendar::autoupdatingCurrentCalendar();
  setZone("America/New_York");
  EXPECT_EQ(snapshot.timeZone().name(), "Europe/Berlin");
  EXPECT_EQ(following.timeZone().name(), "America/New_York");
  EXPECT_EQ(following.component(CalendarUnitHour, Date(kPinnedNow)), 4);
  EXPECT_EQ(snapshot.component(CalendarUnitHour, Date(kPinnedNow)), 10);

  EXPECT_EQ(snapshot.firstWeekday(), 1);  // en_US
  // A new locale brings its own week rules: weeks from Monday, and at least four days for the
  // first week.
  snapshot.setLocale(Locale("de_DE"));
  EXPECT_EQ(snapshot.firstWeekday(), 2);
  EXPECT_EQ(snapshot.minimumDaysInFirstWeek(), 4);
  // An explicit first weekday takes precedence over the locale's.
  snapshot.setFirstWeekday(7);
  EXPECT_EQ(snapshot.firstWeekday(), 7);
  Calendar copy = snapshot;  // copies keep every setting
  EXPECT_EQ(copy.firstWeekday(), 7);
  EXPECT_EQ(copy.timeZone().name(), "Europe/Berlin");
}

TEST_F(CalendarTest, WeekOfYearAcrossTheYearEnd) {
  struct Case {
    const char* locale;
    long y, m, d;
    long weekOfYear, yearForWeekOfYear;
  };
  // 31 December 2026 is a Thursday. The US week from Sunday the 27th holds 1 January and so is
  // week 1 of 2027. The German week from Monday the 28th has just three days in 2027, so it stays
  // week 53 of 2026, and week 1 begins on 4 January.
  const Case cases[] = {
      {"en_US", 2026, 12, 31, 1, 2027},  // the week holding 1 January is week 1
      {"en_US", 2027, 1, 1, 1, 2027},
      {"de_DE", 2026, 12, 31, 53, 2026},  // weeks need four days in the new year
      {"de_DE", 2027, 1, 1, 53, 2026},
      {"de_DE", 2027, 1, 4, 1, 2027},
  };
  for (const auto& c : cases) {
    Calendar cal = calendarIn("Europe/Berlin");
    cal.setLocale(Locale(c.locale));
    DateComponents comps = cal.components(CalendarUnitWeekOfYear | CalendarUnitYearForWeekOfYear,
                                          local(cal, c.y, c.m, c.d, 12));
    EXPECT_EQ(comps.weekOfYear, c.weekOfYear) << c.locale << " " << c.m << "/" << c.d;
    EXPECT_EQ(comps.yearForWeekOfYear, c.yearForWeekOfYear) << c.locale << " " << c.m << "/" << c.d;
  }
}

TEST_F(CalendarTest, StartOfWeekMonthAndYear) {
  struct Case {
    int firstWeekday;
    long y, m, d;     // the date (15:30 local)
    long sy, sm, sd;  // expected start of its week
  };
  // The start lies (weekday - firstWeekday + 7) % 7 days back. Friday 2 January with weeks from
  // Saturday gives (6 - 7 + 7) % 7 = 6, which is 27 December.
  const Case weeks[] = {
      {1, 2025, 12, 31, 2025, 12, 28},  // Wednesday, weeks from Sunday
      {2, 2025, 12, 31, 2025, 12, 29},  // weeks from Monday
      {1, 2026, 3, 1, 2026, 3, 1},      // a Sunday starts its own week
      {2, 2026, 3, 1, 2026, 2, 23},     // but ends a Monday week
      {2, 2026, 3, 2, 2026, 3, 2},
      {7, 2026, 1, 2, 2025, 12, 27},  // weeks from Saturday, across the year end
  };
  for (const auto& c : weeks) {
    Calendar cal = calendarIn("Europe/Berlin", c.firstWeekday);
    Date start;
    double length = 0;
    ASSERT_TRUE(cal.rangeOfUnit(CalendarUnitWeekOfYear, &start, &length,
                                local(cal, c.y, c.m, c.d, 15, 30)));
    EXPECT_EQ(start, local(cal, c.sy, c.sm, c.sd)) << c.firstWeekday << " " << c.m << "/" << c.d;
    // None of these weeks contains a clock change, so each lasts exactly seven times 24 hours.
    EXPECT_EQ(length, 7 * 86400.0);
  }

  Calendar cal = calendarIn("Europe/Berlin");
  Date mid = local(cal, 2026, 3, 15, 12);
  Date start;
  double length = 0;
  ASSERT_TRUE(cal.rangeOfUnit(CalendarUnitMonth, &start, &length, mid));
  EXPECT_EQ(start, local(cal, 2026, 3, 1));
  EXPECT_EQ(length, 31 * 86400.0 - 3600);  // the clocks go forward on 29 March
  ASSERT_TRUE(cal.rangeOfUnit(CalendarUnitYear, &start, &length, mid));
  EXPECT_EQ(start, local(cal, 2026, 1, 1));
  // The hour lost in March comes back in October, so the year is a whole number of 24-hour days.
  EXPECT_EQ(length, 365 * 86400.0);
  EXPECT_EQ(cal.startOfUnit(CalendarUnitDay, mid), local(cal, 2026, 3, 15));
  EXPECT_EQ(cal.rangeOfUnit(CalendarUnitDay, CalendarUnitMonth, local(cal, 2024, 2, 10)).length,
            29);
  // This form counts days, so the hour missing from March does not matter.
  EXPECT_EQ(cal.rangeOfUnit(CalendarUnitDay, CalendarUnitMonth, mid).length, 31);
}

TEST_F(CalendarTest, DaylightSavingDaysLast23And25Hours) {
  struct Case {
    const char* zone;
    long y, m, d;
    double hours;
  };
  const Case cases[] = {
      {"Europe/Berlin", 2026, 3, 29, 23},   {"Europe/Berlin", 2026, 10, 25, 25},
      {"America/New_York", 2026, 3, 8, 23}, {"America/New_York", 2026, 11, 1, 25},
      {"Europe/Berlin", 2026, 3, 2, 24},
  };
  for (const auto& c : cases) {
    Calendar cal = calendarIn(c.zone);
    Date noon = local(cal, c.y, c.m, c.d, 12);
    Date start = cal.startOfDayForDate(noon);
    // Stepping from noon keeps the result well inside the next day, whether the day has 23 or 25
    // hours.
    Date next = cal.startOfDayForDate(cal.dateByAddingUnit(CalendarUnitDay, 1, noon));
    EXPECT_EQ(next.timeIntervalSinceDate(start), c.hours * 3600) << c.zone << " " << c.m;
    double length = 0;
    // The start may be left out by passing null when just the length is wanted.
    ASSERT_TRUE(cal.rangeOfUnit(CalendarUnitDay, nullptr, &length, noon));
    EXPECT_EQ(length, c.hours * 3600) << c.zone << " " << c.m;
    // Counts calendar days, so a 23-hour day is still 1.
    EXPECT_EQ(cal.daysBetween(start, next), 1);
  }
  // 2026-03-28 23:00 UTC is midnight in Berlin, the start of the short day.
  EXPECT_EQ(calendarIn("Europe/Berlin").startOfDayForDate(Date(1774738800 + 3600 * 5)),
            Date(1774738800));
}

TEST_F(CalendarTest, AddingKeepsTheWallClockTime) {
  Calendar cal = calendarIn("Europe/Berlin");
  Date before = local(cal, 2026, 3, 28, 9, 15);
  Date dayLater = cal.dateByAddingUnit(CalendarUnitDay, 1, before);
  EXPECT_EQ(dayLater, local(cal, 2026, 3, 29, 9, 15));
  // The clocks go forward in between, so the same wall-clock time comes round an hour early.
  EXPECT_EQ(dayLater.timeIntervalSinceDate(before), 23 * 3600);
  EXPECT_EQ(cal.dateByAddingUnit(CalendarUnitWeekOfYear, 1, before), local(cal, 2026, 4, 4, 9, 15));
  EXPECT_EQ(cal.dateByAddingUnit(CalendarUnitDay, -1, dayLater), before);
  // Hours are elapsed time.
  EXPECT_EQ(cal.dateByAddingUnit(CalendarUnitHour, 24, before), local(cal, 2026, 3, 29, 10, 15));

  // A skipped wall-clock time moves forward; a repeated one means its first occurrence.
  EXPECT_EQ(local(cal, 2026, 3, 29, 2, 30), local(cal, 2026, 3, 29, 3, 30));
  // The second 02:30 would be 3600 seconds later, at 01:30 UTC.
  EXPECT_EQ(local(cal, 2026, 10, 25, 2, 30), Date(1792888200));  // 00:30 UTC, still summer time
  EXPECT_TRUE(cal.timeZone().isDaylightSavingTimeForDate(Date(1792888200)));
}

TEST_F(CalendarTest, AddingMonthsAndYearsClampsTheDay) {
  struct Case {
    long y, m, d;
    CalendarUnit unit;
    long amount;
    long ey, em, ed;
  };
  // The month is moved first and the day is then cut to that month's length: 31 January plus one
  // month would be 31 February, so it becomes the 28th, or the 29th in 2024.
  const Case cases[] = {
      {2026, 1, 31, CalendarUnitMonth, 1, 2026, 2, 28},
      {2024, 1, 31, CalendarUnitMonth, 1, 2024, 2, 29},
      {2026, 3, 31, CalendarUnitMonth, -1, 2026, 2, 28},
      {2026, 1, 31, CalendarUnitMonth, 2, 2026, 3, 31},  // from the original day, not Feb 28
      {2025, 12, 31, CalendarUnitMonth, 1, 2026, 1, 31},
      {2024, 2, 29, CalendarUnitYear, 1, 2025, 2, 28},
      {2026, 3, 2, CalendarUnitDay, -60, 2026, 1, 1},
  };
  Calendar cal = calendarIn("America/New_York");
  for (const auto& c : cases) {
    EXPECT_EQ(cal.dateByAddingUnit(c.unit, c.amount, local(cal, c.y, c.m, c.d, 8)),
              local(cal, c.ey, c.em, c.ed, 8))
        << c.y << "-" << c.m << "-" << c.d << " + " << c.amount;
  }
  DateComponents yearAndMonth;
  yearAndMonth.year = 1;
  yearAndMonth.month = 1;
  // The day is clamped in the month finally reached, February 2025, so leap-year 2024 does not
  // make it the 29th.
  EXPECT_EQ(cal.dateByAddingComponents(yearAndMonth, local(cal, 2024, 1, 31)),
            local(cal, 2025, 2, 28));
}

TEST_F(CalendarTest, DayCountsAndRelativeDays) {
  Calendar cal = calendarIn("Europe/Berlin");
  // Two midnights are crossed, so the answer is 2, although just 23 hours and 2 minutes pass
  // because the 29th is short.
  EXPECT_EQ(cal.daysBetween(local(cal, 2026, 3, 28, 23, 59), local(cal, 2026, 3, 30, 0, 1)), 2);
  EXPECT_EQ(cal.daysBetween(local(cal, 2026, 3, 30, 0, 1), local(cal, 2026, 3, 28, 23, 59)), -2);
  EXPECT_EQ(cal.daysBetween(local(cal, 2026, 3, 2, 0), local(cal, 2026, 3, 2, 23, 59)), 0);
  EXPECT_EQ(cal.daysBetween(local(cal, 2025, 12, 31), local(cal, 2027, 1, 1)), 366);
  // The largest unit is taken first: two months lead to 15 March 08:00, two days to the 17th, and
  // two hours remain.
  DateComponents diff = cal.components(CalendarUnitMonth | CalendarUnitDay | CalendarUnitHour,
                                       local(cal, 2026, 1, 15, 8), local(cal, 2026, 3, 17, 10));
  EXPECT_EQ(diff.description(), "month=2 day=2 hour=2");

  // Now is 2026-03-02 10:00 in Berlin.
  EXPECT_TRUE(cal.isDateInToday(local(cal, 2026, 3, 2, 0, 0, 0)));
  EXPECT_FALSE(cal.isDateInToday(local(cal, 2026, 3, 1, 23, 59, 59)));
  EXPECT_TRUE(cal.isDateInYesterday(local(cal, 2026, 3, 1, 23, 59, 59)));
  EXPECT_TRUE(cal.isDateInTomorrow(local(cal, 2026, 3, 3, 12)));
  // Keeps the day of the given date in the calendar's zone and replaces its time, here 10:00 by
  // 18:30.
  EXPECT_EQ(cal.dateBySettingHour(18, 30, 0, Date(kPinnedNow)), local(cal, 2026, 3, 2, 18, 30));
}

TEST_F(CalendarTest, TimeZones) {
  // Unknown and empty names give no value instead of falling back to a default zone.
  EXPECT_FALSE(TimeZone::timeZoneWithName("Mars/Olympus_Mons").has_value());
  EXPECT_FALSE(TimeZone::timeZoneWithName("").has_value());
  auto berlin = *TimeZone::timeZoneWithName("Europe/Berlin");
  EXPECT_EQ(berlin.name(), "Europe/Berlin");
  EXPECT_EQ(berlin.secondsFromGMTForDate(Date(kPinnedNow)), 3600);
  // 120 days later it is 30 June, so summer time adds an hour.
  EXPECT_EQ(berlin.secondsFromGMTForDate(Date(kPinnedNow + 120 * 86400)), 7200);
  EXPECT_FALSE(berlin.isDaylightSavingTimeForDate(Date(kPinnedNow)));
  EXPECT_EQ(berlin.rawOffsetSeconds(), 3600);
  // 19800 seconds are 5 hours and 30 minutes, which the generated name spells as +0530.
  TimeZone india = TimeZone::timeZoneForSecondsFromGMT(19800);
  EXPECT_EQ(india.name(), "GMT+0530");
  EXPECT_EQ(india.secondsFromGMT(), 19800);
  EXPECT_EQ(TimeZone::timeZoneForSecondsFromGMT(-12600).name(), "GMT-0330");

  setZone("Asia/Tokyo");
  EXPECT_EQ(TimeZone::defaultTimeZone().name(), "Asia/Tokyo");
  // Drops the zone set above, so the default is the system's again.
  TimeZone::resetDefaultTimeZone();
  EXPECT_EQ(TimeZone::defaultTimeZone(), TimeZone::systemTimeZone());
}
