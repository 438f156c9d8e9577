// Texts of durations, days, times, percentages and chart axes in the forms the settings choose.
#include <thread>

#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Locale.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {
// Sixty-four bits wide, so that sums such as 25 * kH + 61 = 90061 keep the type of the seconds
// field.
constexpr int64_t kH = 3600;
}

TEST(FormatterDurationTest, DurationFormats) {
  struct Case {
    int64_t seconds;
    // Seconds are cut off, not rounded, and hours run past 24: 90061 s reads 25:01. A nonzero
    // length under a minute becomes "< 1m" without a sign, even for -30, while 0 keeps 00:00.
    const char* f0;
    const char* f1;
    // The hour field shows for 45 s ("0h 0m 45s") but not for 125 s ("2m 5s") or 0 ("0m 0s").
    const char* f2;
    const char* f3;
  } cases[] = {
      {0, "00:00", "0m", "0m 0s", "00:00:00"},
      {45, "< 1m", "< 1m", "0h 0m 45s", "00:00:45"},
      {3600, "01:00", "1h 0m", "1h 0m 0s", "01:00:00"},
      {25 * kH + 61, "25:01", "25h 1m", "25h 1m 1s", "25:01:01"},
      {125, "00:02", "2m", "2m 5s", "00:02:05"},
      // Time left on an exceeded goal: one leading sign, never one per field.
      {-(kH + 65), "-01:01", "-1h 1m", "-1h 1m 5s", "-01:01:05"},
      {-125, "-00:02", "-2m", "-2m 5s", "-00:02:05"},
      {-30, "< 1m", "< 1m", "-0h 0m 30s", "-00:00:30"},
      // The ends of the 64-bit range (the smallest has no positive counterpart).
      {INT64_MAX, "2562047788015215:30", "2562047788015215h 30m", "2562047788015215h 30m 7s",
       "2562047788015215:30:07"},
      {INT64_MIN, "-2562047788015215:30", "-2562047788015215h 30m", "-2562047788015215h 30m 8s",
       "-2562047788015215:30:08"},
  };
  // INT64_MAX is 2562047788015215 * 3600 + 1807, which leaves 30 minutes and 7 seconds. The
  // magnitude of INT64_MIN is one larger, so its text ends in 8 seconds; plain negation in int64_t
  // would overflow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FormatterService::formatDuration(c.seconds, 0), c.f0);
    EXPECT_EQ(FormatterService::formatDuration(c.seconds, 1), c.f1);
    EXPECT_EQ(FormatterService::formatDuration(c.seconds, 2), c.f2);
    EXPECT_EQ(FormatterService::formatDuration(c.seconds, 3), c.f3);
    EXPECT_EQ(FormatterService::formatDuration(c.seconds, 9), c.f1);  // unknown: as format 1
  }
}

// The CSV numbers are a separate set: here 1 gives 01:30 and 2 gives 1h 30m, while formatDuration
// uses 1 for the latter. Formats 0 and 3 divide by 3600, so 5400 s is 1.5 hours.
TEST(FormatterDurationTest, CsvDurationsAndFixedForms) {
  EXPECT_EQ(FormatterService::csvFormatDuration(5400, 0), "1.5");
  EXPECT_EQ(FormatterService::csvFormatDuration(5400, 3), "1.50");
  EXPECT_EQ(FormatterService::csvFormatDuration(5400, 1), "01:30");
  EXPECT_EQ(FormatterService::csvFormatDuration(5400, 2), "1h 30m");
  EXPECT_EQ(FormatterService::csvFormatDuration(5420, 4), "1h 30m 20s");
  EXPECT_EQ(FormatterService::csvFormatDuration(5420, 5), "01:30:20");
  // Below one minute this form gives a bare 0 instead of "< 1m".
  EXPECT_EQ(FormatterService::csvFormatDuration(59, 2), "0");
  EXPECT_EQ(FormatterService::csvFormatDuration(60, 2), "1m");
  // An unknown number reads like CSV format 2, not like 1 as in formatDuration.
  EXPECT_EQ(FormatterService::csvFormatDuration(60, 42), "1m");

  EXPECT_EQ(FormatterService::formatPercent(0.256f), "25.6");
  // The axis text has three forms: minutes with a unit below an hour (1800 / 60 = 30), a bare
  // number for whole hours (7200 / 3600 = 2), and hours with minutes otherwise.
  EXPECT_EQ(FormatterService::formatDurationForAxis(1800), "30 m");
  EXPECT_EQ(FormatterService::formatDurationForAxis(7200), "2");
  EXPECT_EQ(FormatterService::formatDurationForAxis(5400), "01:30");
  // 3725 = 3600 + 2 * 60 + 5. The three fixed forms drop the sign, which formatDuration keeps.
  EXPECT_EQ(FormatterService::formatDurationInSeconds(-3725), "01:02:05");
  EXPECT_EQ(FormatterService::formatDurationInMinutesAndHours(-3725), "01:02");
  EXPECT_EQ(FormatterService::formatDurationInSecondsOnly(-3725), "05");
  EXPECT_EQ(FormatterService::formatDurationInSeconds(INT64_MIN), "2562047788015215:30:08");
  // A difference of 1e300 does not fit into int64_t, and converting it unchecked is undefined in
  // C++. The expected text is that of INT64_MAX, so the value has to be limited first.
  EXPECT_EQ(FormatterService::formatDurationInSecondsFrom(Date(0), Date(1e300)),
            "2562047788015215:30:07");
  // The fraction is cut: 3725.9 s counts as 3725.
  EXPECT_EQ(FormatterService::formatDurationInSecondsFrom(Date(100), Date(100 + 3725.9)),
            "01:02:05");
  // An end before the start gives 100 - 3825 = -3725, and this function does show the sign.
  EXPECT_EQ(FormatterService::formatDurationInSecondsFrom(Date(3825), Date(100)), "-01:02:05");
}

TEST(FormatterDurationTest, DecimalHoursFollowTheLocale) {
  Locale::setCurrentLocale(Locale("de_DE"));
  EXPECT_EQ(FormatterService::csvFormatDuration(5400, 0), "1,5");
  EXPECT_EQ(FormatterService::csvFormatDuration(5400, 3), "1,50");
  // The current locale outlives the test, so it is reset for later ones that expect "1.5". The
  // checks above are EXPECT, not ASSERT, so a mismatch still reaches this line.
  Locale::resetCurrentLocale();
}

class FormatterServiceTest : public StatisticsTest {};

// The order of steps matters: the first checks rely on the settings at creation, and the later
// ones build on the setters called before them.
TEST_F(FormatterServiceTest, DaysAndTimesInTheChosenForms) {
  auto& f = FormatterService::sharedInstance();
  const Date d = at(2024, 3, 5, 15, 7);
  EXPECT_EQ(f.formatDate(d), "05 Mar");  // day format 2 at creation
  EXPECT_EQ(f.formatTime(d), "03:07 pm");
  EXPECT_EQ(f.formatDate(d, 0), "05/03");
  EXPECT_EQ(f.formatDate(d, 1), "03/05");
  EXPECT_EQ(f.formatDate(d, 3), "Mar 05");
  EXPECT_EQ(f.formatDate(d, 7), "05 Mar");  // a format no row offers reads as the default
  EXPECT_EQ(f.formatTime(d, 1), "15:07");
  EXPECT_EQ(f.formatTime(at(2024, 3, 5, 9, 7), 0), "09:07 am");

  f.setShowYear(true);
  EXPECT_EQ(f.formatDateTimeCSV(d), "05 Mar 03:07 pm");  // the flag waits for the day format
  f.setTimeFormat(1);
  // Day format 2 is already in force, yet this call is what brings the year into the CSV text.
  f.setDayFormat(2);
  EXPECT_EQ(f.formatDateTimeCSV(d), "05 Mar, 2024 15:07");
  // The year flag affects the CSV form; this text stays without a year.
  EXPECT_EQ(f.formatDateTime(d), "05 Mar 15:07");
  f.setDayFormat(1);
  EXPECT_EQ(f.formatDateTimeCSV(d), "03/05/24 15:07");

  f.setDurationFormat(1);
  EXPECT_EQ(f.formatDuration(3660), "1h 1m");
}

TEST_F(FormatterServiceTest, CustomCsvPatternFallsBackWhenUnusable) {
  auto& f = FormatterService::sharedInstance();
  f.setTimeFormat(1);
  const Date d = at(2024, 3, 5, 15, 7, 9);
  auto user = UserService::sharedInstance().user();
  user->customCSVFormat = "yyyy-MM-dd'T'HH:mm:ss";
  EXPECT_EQ(f.formatDateTimeCSV(d), "2024-03-05T15:07:09");
  // The first pattern opens a quoted literal that never ends. All three must give the built-in
  // text instead of an empty or partial one.
  for (const char* bad : {"'", "ppp", "JJ"}) {
    SCOPED_TRACE(bad);
    user->customCSVFormat = bad;
    // The fallback follows the current settings: 15:07 comes from the time format 1 set above.
    EXPECT_EQ(f.formatDateTimeCSV(d), "05 Mar 15:07");
  }
}

TEST_F(FormatterServiceTest, SharedFormattersAcrossThreads) {
  auto& f = FormatterService::sharedInstance();
  // Set before the threads start, so they only read the user.
  UserService::sharedInstance().user()->customCSVFormat = "yyyy";
  const Date d = at(2024, 3, 5, 15, 7);
  std::vector<std::thread> threads;
  // The workers count mismatches atomically, and the single check runs after they have ended.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Thread 0 is the one writer. It switches between formats 2 and 3, so a reader may rightly
        // see either of two texts.
        if (t == 0) f.setDayFormat(i % 2 ? 2 : 3);
        const std::string day = f.formatDate(d);
        if (day != "05 Mar" && day != "Mar 05") ++wrong;
        // The custom pattern holds no day, so the switching must not show here.
        if (f.formatDateTimeCSV(d) != "2024") ++wrong;
      }
    });
  }
  // The threads hold references to locals of this test, so they must end before it returns.
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, 0);
}
