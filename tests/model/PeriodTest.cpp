/*
 * Calendar periods are built from a single date and checked against wall-clock times written with
 * local(), mostly around the two Berlin clock changes of 2026 and the turn of the year. The zone
 * must be set before any date is made, because local() reads the default zone when it is called;
 * SetUp does that for every test here. Weeks also depend on a shared look-up hook for the first
 * weekday, which firstDay() installs and the base fixture removes. Days, months and years end
 * exactly where the next one starts, while weeks end one second before.
 */
#include "Classes/Model/DayInterval.h"
#include "Classes/Model/DayOfWeek.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/Model/YearInterval.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/SharedInstances.h"
#include "tests/model/ModelTestSupport.h"

namespace {

// A nominal day of 24 hours. Periods that cross a clock change are expected to differ from a
// multiple of it by kHour.
constexpr double kHour = 3600, kDay = 86400;

// Elapsed seconds between the two ends, so an hour lost or gained by a clock change shows up in
// the result. The period must have a range, since nothing is checked before it is dereferenced.
double length(const Interval& i) {
  return i.dateRange()->toDate()->timeIntervalSinceDate(*i.dateRange()->fromDate());
}

class PeriodTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    setZone("Europe/Berlin");
  }
  // Weekdays run from 1 for Sunday to 7 for Saturday. Call this before building the week it should
  // affect. The lambda captures the number by value because the hook outlives this call.
  void firstDay(int weekday) {
    ModelLookup::setFirstDayOfWeek([weekday] { return weekday; });
  }
};

TEST_F(PeriodTest, DaysLast23Or25HoursAcrossDaylightSavingChanges) {
  struct Case {
    Date date;
    double hours;
  } cases[] = {
      {local(2026, 3, 29, 12), 23},   // spring forward
      {local(2026, 10, 25, 12), 25},  // fall back
      {local(2026, 3, 2, 12), 24},
  };
  for (const auto& c : cases) {
    DayInterval day(c.date);
    EXPECT_EQ(length(day), c.hours * kHour);
    EXPECT_EQ(*day.dateRange()->fromDate(), DateExtension::day(c.date));
  }
  // 01:00 is still before the jump. The end has to come from the calendar: midnight plus 86400
  // seconds would be 01:00 on March 30.
  DayInterval springDay(local(2026, 3, 29, 1));
  EXPECT_EQ(*springDay.dateRange()->toDate(), local(2026, 3, 30));
  EXPECT_EQ(*springDay.next()->dateRange()->fromDate(), local(2026, 3, 30));
  EXPECT_EQ(*springDay.prev()->dateRange()->fromDate(), local(2026, 3, 28));
  EXPECT_EQ(springDay.title(), "March 29, Sun");
}

// The start is found by stepping back to the chosen weekday. With first day 4 (Wednesday), Monday
// March 2 is weekday 2, so 2 - 4 = -2 wraps to 5 days back, February 25.
TEST_F(PeriodTest, WeekStartsOnTheChosenWeekdayAndEndsOneSecondEarly) {
  const Date sunday = local(2026, 3, 8, 15);
  struct Case {
    int firstDay;
    Date date;
    Date from;
  } cases[] = {
      {2, sunday, local(2026, 3, 2)},  // Monday weeks: back to Monday
      {1, sunday, local(2026, 3, 8)},  // Sunday weeks: a Sunday starts its own week
      {1, local(2026, 3, 7, 23), local(2026, 3, 1)},
      {4, local(2026, 3, 2, 9), local(2026, 2, 25)},  // first day later in the week: back a week
      {2, local(2026, 3, 2, 0), local(2026, 3, 2)},   // exactly at the start
  };
  for (const auto& c : cases) {
    firstDay(c.firstDay);
    WeekInterval week(c.date);
    EXPECT_EQ(*week.dateRange()->fromDate(), c.from) << "first day " << c.firstDay;
    // The seven days are added on the calendar and the second is taken off afterwards, so the end
    // is 23:59:59 local time whatever the clocks do that week.
    EXPECT_EQ(*week.dateRange()->toDate(),
              DateExtension::dateByAddingDays(c.from, 7).dateByAddingTimeInterval(-1));
  }
  firstDay(2);
  WeekInterval week(sunday);
  EXPECT_EQ(*week.dateRange()->toDate(), local(2026, 3, 8, 23, 59, 59));
  EXPECT_EQ(week.title(), "Mar 02 - Mar 08");
  // The last second of a week is in neither that week nor the next.
  const Date lastSecond = local(2026, 3, 8, 23, 59, 59.5);
  EXPECT_FALSE(week.dateRange()->containsDate(lastSecond));
  EXPECT_FALSE(week.next()->dateRange()->containsDate(lastSecond));
}

TEST_F(PeriodTest, WeeksAcrossDaylightSavingAndTheYearEnd) {
  firstDay(2);
  WeekInterval dstWeek(local(2026, 3, 29, 12));
  EXPECT_EQ(*dstWeek.dateRange()->fromDate(), local(2026, 3, 23));
  // 604800 seconds less the skipped hour and the missing last second gives 601199.
  EXPECT_EQ(length(dstWeek), 7 * kDay - kHour - 1);
  EXPECT_EQ(*dstWeek.next()->dateRange()->fromDate(), local(2026, 3, 30));
  // Going forward and back lands on the same Monday even though the week left is an hour short.
  EXPECT_EQ(*dstWeek.next()->prev()->dateRange()->fromDate(), local(2026, 3, 23));

  WeekInterval yearEnd(local(2026, 12, 31, 12));
  EXPECT_EQ(*yearEnd.dateRange()->fromDate(), local(2026, 12, 28));
  EXPECT_EQ(*yearEnd.dateRange()->toDate(), local(2027, 1, 3, 23, 59, 59));
  EXPECT_EQ(yearEnd.title(), "Dec 28 - Jan 03");
  EXPECT_EQ(*yearEnd.next()->dateRange()->fromDate(), local(2027, 1, 4));

  // The hook is changed first, then a new week is built. January 1, 2027 is a Friday, so a Sunday
  // week reaches five days back into December.
  firstDay(1);
  WeekInterval sundayYearEnd(local(2027, 1, 1, 12));
  EXPECT_EQ(*sundayYearEnd.dateRange()->fromDate(), local(2026, 12, 27));
}

TEST_F(PeriodTest, MonthsAndYearsStartAtLocalMidnight) {
  MonthInterval march(local(2026, 3, 15, 12));
  EXPECT_EQ(*march.dateRange()->fromDate(), local(2026, 3, 1));
  EXPECT_EQ(*march.dateRange()->toDate(), local(2026, 4, 1));
  // March loses the hour that October gains below: 2678400 - 3600 = 2674800 seconds.
  EXPECT_EQ(length(march), 31 * kDay - kHour);
  EXPECT_EQ(march.title(), "March, 2026");
  EXPECT_EQ(march.days(), 31);
  EXPECT_EQ(length(MonthInterval(local(2026, 10, 2))), 31 * kDay + kHour);

  MonthInterval december(local(2026, 12, 31, 23, 59, 59));
  EXPECT_EQ(*december.next()->dateRange()->fromDate(), local(2027, 1, 1));
  EXPECT_EQ(december.next()->title(), "January, 2027");
  EXPECT_EQ(*MonthInterval(local(2027, 1, 1)).prev()->dateRange()->fromDate(), local(2026, 12, 1));

  YearInterval year(local(2026, 12, 31, 23, 30));
  EXPECT_EQ(*year.dateRange()->fromDate(), local(2026, 1, 1));
  EXPECT_EQ(*year.dateRange()->toDate(), local(2027, 1, 1));
  EXPECT_EQ(year.title(), "2026");
  EXPECT_EQ(year.next()->title(), "2027");
  EXPECT_EQ(year.prev()->title(), "2025");
  EXPECT_EQ(YearInterval(local(2024, 6, 1)).days(), 31);  // January of that year
}

TEST_F(PeriodTest, TheDefaultConstructorsTakeNow) {
  // Pinned now: 2026-03-02 09:00 UTC, a Monday (10:00 in Berlin).
  EXPECT_EQ(*DayInterval().dateRange()->fromDate(), local(2026, 3, 2));
  EXPECT_EQ(*WeekInterval().dateRange()->fromDate(), local(2026, 3, 2));  // Monday by default
  EXPECT_EQ(*MonthInterval().dateRange()->fromDate(), local(2026, 3, 1));
  EXPECT_EQ(*YearInterval().dateRange()->fromDate(), local(2026, 1, 1));
  // The base type has no range, no title and no neighbours. Code that holds a plain Interval must
  // test for null before using them.
  Interval abstract;
  EXPECT_FALSE(abstract.dateRange());
  EXPECT_EQ(abstract.title(), "");
  EXPECT_FALSE(abstract.next());
}

TEST_F(PeriodTest, DateHelpersAcrossDaylightSaving) {
  const Date beforeSpring = local(2026, 3, 28, 12);
  // Noon to noon, although only 23 hours pass between the two.
  EXPECT_EQ(DateExtension::dateByAddingDays(beforeSpring, 1), local(2026, 3, 29, 12));
  EXPECT_EQ(DateExtension::dateByAddingDays(beforeSpring, 0), beforeSpring);
  EXPECT_EQ(DateExtension::dateByAddingDays(local(2026, 3, 30, 12), -2), beforeSpring);
  // Calendar dates are counted, not elapsed time: only 24.5 hours lie between these two, yet the
  // answer is 2. Swapping the arguments flips the sign.
  EXPECT_EQ(DateExtension::daysBetweenDate1(local(2026, 3, 28, 23), local(2026, 3, 30, 0, 30)), 2);
  EXPECT_EQ(DateExtension::daysBetweenDate1(local(2026, 3, 30, 0, 30), local(2026, 3, 28, 23)), -2);
  EXPECT_EQ(DateExtension::dayFinish(local(2026, 3, 29, 1)), local(2026, 3, 29, 23, 59, 59));
  EXPECT_EQ(DateExtension::dayStart(local(2026, 10, 25, 23)), local(2026, 10, 25));
  EXPECT_EQ(DateExtension::dateWithZeroSeconds(local(2026, 3, 2, 10, 15, 42.7)),
            local(2026, 3, 2, 10, 15));
  EXPECT_EQ(DateExtension::dayComponent(local(2026, 3, 2, 0, 30)), DateComponents::ymd(2026, 3, 2));
  const DateComponents wh = DateExtension::weekdayTimeComponents(local(2026, 3, 2, 9, 30));
  EXPECT_EQ(wh.weekday, 2);
  EXPECT_EQ(wh.hour, 9);
  // Only the weekday and time fields are filled in; the day of the month stays unset rather than
  // zero.
  EXPECT_FALSE(wh.day.has_value());
  EXPECT_TRUE(DateExtension::isTheSameDayWithDate(local(2026, 3, 2), local(2026, 3, 2, 23, 59)));
  EXPECT_FALSE(DateExtension::isTheSameDayWithDate(local(2026, 3, 2), std::nullopt));
}

TEST_F(PeriodTest, WeekdayNames) {
  EXPECT_EQ(DayOfWeek::values(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(DayOfWeek::descriptionForType(1), "Sunday");
  EXPECT_EQ(DayOfWeek::descriptionForType(7), "Saturday");
  EXPECT_EQ(DayOfWeek::descriptionForType(0), "Unknown");
  EXPECT_EQ(DayOfWeek::descriptionForType(8), "Unknown");
  // The list of names is zero-based while the types start at 1, so index 1 holds the name of type
  // 2.
  EXPECT_EQ(DayOfWeek::descriptionsForTypes().at(1), "Monday");
}

TEST_F(PeriodTest, TwentyFourHourTestIsCachedUntilReset) {
  Locale::setCurrentLocale(Locale("en_US"));
  EXPECT_FALSE(DateExtension::currentLocaleTimeIs24HourFormat());
  Locale::setCurrentLocale(Locale("de_DE"));
  EXPECT_FALSE(DateExtension::currentLocaleTimeIs24HourFormat()) << "first answer kept";
  // Changing the locale alone does not drop the kept answer; resetting the shared instances does.
  SharedInstances::resetAll();
  Locale::setCurrentLocale(Locale("de_DE"));
  EXPECT_TRUE(DateExtension::currentLocaleTimeIs24HourFormat());
  // The current locale is shared by the whole process, so it is put back for the tests that
  // follow.
  Locale::resetCurrentLocale();
}

}  // namespace
