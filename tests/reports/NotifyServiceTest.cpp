/*
 * Computes reminder times with NotifyService::notifyHours for fixed start times and compares them
 * with expected counts and local clock texts. The grid helper builds the on/off table of hours and
 * weekdays, settingsWith wraps it in a settings object, and localDate and local turn text into
 * dates and dates back into text. Both conversions depend on the time zone pinned for the running
 * test, so a zone has to be set before they are called. The last two tests cover the device age
 * check and the way the shared service keeps and saves its settings object.
 */
#include <string>
#include <vector>

#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/NotifyService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Keychain.h"
#include "platform/services/Device.h"
#include "tests/support/ZentrelTest.h"

namespace {
// A grid of 24 rows of 7 cells (Monday first) where `on(row, column)` decides each cell.
template <class F>
Value grid(F on) {
  // The outer index is the hour and the inner one the weekday, so a cell is read as row 10, column
  // 2 for Wednesday from 10:00 to 10:59.
  Value::Array rows;
  for (int r = 0; r < 24; ++r) {
    Value::Array cells;
    for (int c = 0; c < 7; ++c) cells.emplace_back(on(r, c));
    rows.emplace_back(std::move(cells));
  }
  return rows;
}

// The grid is taken as a plain Value, so a test can also pass something that is not a grid, such
// as a text or a list of short rows.
NotifySettings settingsWith(int minutes, Value includeHours, int type = RemindMeTypeAlways) {
  NotifySettings s;
  s.enabled = true;
  s.minutes = minutes;
  s.type = type;
  s.includeHours = std::move(includeHours);
  return s;
}

// Local wall-clock texts of the times, in the zone pinned for the case.
std::vector<std::string> local(const std::vector<Date>& times) {
  // The zone is part of the text because two different moments can share one clock time: when
  // Berlin leaves summer time, 02:30 occurs once as GMT+2 and once as GMT+1.
  DateFormatter f("EEE HH:mm zzz");
  f.setLocale(Locale("en_US"));
  std::vector<std::string> out;
  for (Date t : times) out.push_back(f.stringFromDate(t));
  return out;
}

// The text must match the pattern exactly, since the parsed result is dereferenced without a
// check.
Date localDate(const std::string& text) {
  DateFormatter f("yyyy-MM-dd HH:mm");
  f.setLocale(Locale("en_US_POSIX"));
  return *f.dateFromString(text);
}
}  // namespace

class NotifyServiceTest : public ZentrelTest {};

TEST_F(NotifyServiceTest, HourlyStepsStopAtTheEndOfTheDayWindow) {
  // Wednesday 07:30, rows 8 to 21 on every day: 08:30 ... 21:30, and 07:30 the next day lies
  // just outside the window.
  const auto s = settingsWith(60, grid([](int r, int) { return r >= 8 && r <= 21; }));
  const auto times = NotifyService::notifyHours(s, 0, localDate("2026-03-04 07:30"), false);
  // Rows 8 to 21 are 14 hours with one half-past time in each. That is below the cap of 20, so the
  // grid and the window set this count, not the cap.
  ASSERT_EQ(times.size(), 14u);
  EXPECT_EQ(local(times).front(), "Wed 08:30 UTC");
  EXPECT_EQ(local(times).back(), "Wed 21:30 UTC");
}

TEST_F(NotifyServiceTest, TheTimeOneDayAheadIsNeverScheduled) {
  // At 08:33 with its cell on, 08:33 the next day is the window's end, whatever part of a
  // millisecond the clock shows.
  const auto s = settingsWith(60, grid([](int r, int) { return r >= 8 && r <= 21; }));
  // The fractions are seconds. 0.0004 and 0.0006 lie on either side of half a millisecond, and
  // 0.9996 would become the next full second if rounded to milliseconds, so a window end that is
  // rounded differently from the steps would let a 14th time in.
  for (double fraction : {0.0, 0.0004, 0.0005, 0.0006, 0.25, 0.9994, 0.9996}) {
    SCOPED_TRACE(fraction);
    const Date now = localDate("2026-03-04 08:33").dateByAddingTimeInterval(fraction);
    const auto times = NotifyService::notifyHours(s, 0, now, false);
    // Hourly steps from 08:33 give 09:33 to 21:33, which is 13. Row 8 is on for the next day too,
    // so the grid would accept 08:33 there and the window end alone keeps it out.
    ASSERT_EQ(times.size(), 13u);
    EXPECT_EQ(local(times).back(), "Wed 21:33 UTC");
  }
}

// Crosses the reminder type with the number of running activities. With 5-minute steps and a full
// grid the day offers far more than 20 times, so a case that allows reminders gives exactly the
// cap of 20.
TEST_F(NotifyServiceTest, SettingsThatGiveNoReminders) {
  const Value allOn = grid([](int, int) { return true; });
  const Date now = localDate("2026-03-04 07:30");
  struct Case {
    const char* name;
    bool enabled;
    int type;
    int running;
    size_t expected;
  };
  const Case cases[] = {
      {"disabled", false, RemindMeTypeAlways, 0, 0},
      {"while running, none running", true, RemindMeTypeWhileRunning, 0, 0},
      {"while running, one running", true, RemindMeTypeWhileRunning, 1, 20},
      {"while idle, one running", true, RemindMeTypeWhileIdle, 1, 0},
      {"while idle, none running", true, RemindMeTypeWhileIdle, 0, 20},
      {"always, running", true, RemindMeTypeAlways, 2, 20},
  };
  for (const Case& c : cases) {
    auto s = settingsWith(5, allOn, c.type);
    // settingsWith turns the reminders on, so the case's own flag has to be applied afterwards.
    s.enabled = c.enabled;
    EXPECT_EQ(NotifyService::notifyHours(s, c.running, now, false).size(), c.expected) << c.name;
  }
}

TEST_F(NotifyServiceTest, CountIsCappedAndTheFirstTimeIsOneStepAhead) {
  const Value allOn = grid([](int, int) { return true; });
  const Date now = localDate("2026-03-04 07:30");
  const auto times = NotifyService::notifyHours(settingsWith(5, allOn), 0, now, false);
  ASSERT_EQ(times.size(), 20u);
  // The start time itself is not a reminder: the first one is 300 seconds later, at 07:35, and the
  // twentieth is 6000 seconds later, at 09:10.
  EXPECT_EQ(times.front(), now.dateByAddingTimeInterval(300));
  EXPECT_EQ(times.back(), now.dateByAddingTimeInterval(20 * 300));
  // With the last argument true the same settings give 10 times instead of 20.
  EXPECT_EQ(NotifyService::notifyHours(settingsWith(5, allOn), 0, now, true).size(), 10u);
}

TEST_F(NotifyServiceTest, StepsUnderAMinuteCountAsThirtyMinutes) {
  const Value allOn = grid([](int, int) { return true; });
  const Date now = localDate("2026-03-04 07:30");
  // The large negative value times 60 does not fit a 32-bit int, so the fallback has to be chosen
  // before the minutes are turned into seconds in that type.
  for (int minutes : {0, -5, -2147483647}) {
    const auto times = NotifyService::notifyHours(settingsWith(minutes, allOn), 0, now, false);
    ASSERT_EQ(times.size(), 20u) << minutes;
    // The gap between two neighbouring times shows the step in use: 1800 seconds is 30 minutes.
    EXPECT_EQ(times[1].timeIntervalSinceDate(times[0]), 1800) << minutes;
  }
}

TEST_F(NotifyServiceTest, MissingCellsCountAsOffAndTimeStillAdvances) {
  const Date now = localDate("2026-03-04 07:30");  // Wednesday, column 2
  struct Case {
    const char* name;
    Value grid;
    std::vector<std::string> expected;
  };
  Value::Array shortRows;  // rows 0..9, each with only Monday to Wednesday
  // From Wednesday 07:30 these rows cover 08:30 and 09:30. At 10:30 the row is missing, and from
  // Thursday 00:30 on the rows exist but have no column 3.
  for (int r = 0; r < 10; ++r) shortRows.emplace_back(Value::Array{Value(true), true, true});
  const Case cases[] = {
      {"not a grid", Value("on"), {}},
      {"no rows", Value(Value::Array{}), {}},
      {"short rows", Value(shortRows), {"Wed 08:30 UTC", "Wed 09:30 UTC"}},
      {"row not a list", Value(Value::Array(24, Value(true))), {}},
  };
  // Each call also has to come to an end: a loop that moved on just after finding a cell would
  // stay at the first missing one.
  for (const Case& c : cases) {
    auto times = NotifyService::notifyHours(settingsWith(60, c.grid), 0, now, false);
    EXPECT_EQ(local(times), c.expected) << c.name;
  }
}

TEST_F(NotifyServiceTest, EveryWeekdayChoiceMatchesItsDay) {
  // Columns run Monday to Sunday. From 23:30 the evening before, hourly: the first 20 times all
  // fall on the chosen day; with that day off and the six others on, none is left.
  struct Case {
    int column;
    const char* eveningBefore;
    const char* day;
  };
  const Case cases[] = {
      {0, "2026-03-01 23:30", "Mon"}, {1, "2026-03-02 23:30", "Tue"},
      {2, "2026-03-03 23:30", "Wed"}, {3, "2026-03-04 23:30", "Thu"},
      {4, "2026-03-05 23:30", "Fri"}, {5, "2026-03-06 23:30", "Sat"},
      {6, "2026-03-07 23:30", "Sun"},
  };
  for (const Case& c : cases) {
    const Date now = localDate(c.eveningBefore);
    const auto only = settingsWith(60, grid([&](int, int col) { return col == c.column; }));
    // The steps run from 00:30 to 22:30 on the chosen day, 23 candidates, and the cap cuts them
    // off after the twentieth, 19:30.
    const auto times = local(NotifyService::notifyHours(only, 0, now, false));
    ASSERT_EQ(times.size(), 20u) << c.day;
    EXPECT_EQ(times.front(), std::string(c.day) + " 00:30 UTC");
    EXPECT_EQ(times.back(), std::string(c.day) + " 19:30 UTC");
    const auto others = settingsWith(60, grid([&](int, int col) { return col != c.column; }));
    // The next 23:30 is exactly one day ahead and so outside the window, which leaves no candidate
    // on a neighbouring day that could hide a shifted column.
    EXPECT_TRUE(NotifyService::notifyHours(others, 0, now, false).empty()) << c.day;
  }
  // Sunday 23:00 is row 23, column 6.
  const auto sundayLate = settingsWith(60, grid([](int r, int c) { return r == 23 && c == 6; }));
  // One hour after 22:10 is 23:10, which falls in the grid's last row and last column, so an index
  // that is off by one would miss it.
  EXPECT_EQ(local(NotifyService::notifyHours(sundayLate, 0, localDate("2026-03-08 22:10"), false)),
            std::vector<std::string>{"Sun 23:10 UTC"});
}

TEST_F(NotifyServiceTest, TimesAcrossDaylightSavingChanges) {
  // The zone comes first because localDate and local, called in the loop below, read and write
  // clock times in it.
  setZone("Europe/Berlin");
  const Value sundaysOnly = grid([](int, int c) { return c == 6; });
  struct Case {
    const char* name;
    const char* now;
    size_t count;
    std::vector<std::string> head;  // the first times
    std::string last;
  };
  // Steps are a fixed 3600 seconds, not clock hours. In spring Sunday has 00:30, 01:30 and 03:30
  // to 19:30, which makes 2 + 17 = 19. In autumn the double 02:30 makes 2 + 2 + 17 = 21, and the
  // cap drops 19:30.
  const Case cases[] = {
      // Spring: 02:30 does not exist; the day window is 23 hours long (to 20:30 CEST).
      {"spring forward",
       "2026-03-28 20:30",
       19,
       {"Sun 00:30 GMT+1", "Sun 01:30 GMT+1", "Sun 03:30 GMT+2", "Sun 04:30 GMT+2"},
       "Sun 19:30 GMT+2"},
      // Autumn: 02:30 comes twice; the 25-hour window would hold 21 times, the cap keeps 20.
      {"fall back",
       "2026-10-24 20:30",
       20,
       {"Sun 00:30 GMT+2", "Sun 01:30 GMT+2", "Sun 02:30 GMT+2", "Sun 02:30 GMT+1",
        "Sun 03:30 GMT+1"},
       "Sun 18:30 GMT+1"},
  };
  for (const Case& c : cases) {
    const auto times = local(
        NotifyService::notifyHours(settingsWith(60, sundaysOnly), 0, localDate(c.now), false));
    ASSERT_EQ(times.size(), c.count) << c.name;
    // The count was asserted before, so the list is longer than the expected head and the iterator
    // stays in range.
    EXPECT_EQ(std::vector<std::string>(times.begin(), times.begin() + c.head.size()), c.head)
        << c.name;
    EXPECT_EQ(times.back(), c.last) << c.name;
  }
}

TEST_F(NotifyServiceTest, OldDevices) {
  struct Case {
    const char* identifier;
    bool old;
  };
  // In these cases iPhone and iPod count as old below 4 and iPad below 3. iPhone10,3 shows that
  // the whole number before the comma is compared and not its first digit. Upper case makes no
  // difference, and a text without a known device name is not old.
  const Case cases[] = {
      {"iPhone3,1", true}, {"iPhone1,2", true}, {"iPod3,1", true},     {"iPod4,1", false},
      {"iPad2,5", true},   {"iPad3,1", false},  {"iPhone10,3", false}, {"iPhone4,1", false},
      {"x86_64", false},   {"i386", false},     {"", false},           {"ab", false},
      {"IPHONE2,1", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NotifyService::isOldDevice(c.identifier), c.old) << c.identifier;
  // The call without an argument takes the identifier from Device, so it has to be set first.
  Device::setMachineIdentifier("iPhone2,1");
  EXPECT_TRUE(NotifyService::sharedInstance().isOldDevice());
}

TEST_F(NotifyServiceTest, KeepsTheSettingsObjectAndSavesThroughTheUser) {
  Keychain::useMemoryStore(true);
  NotifyService& service = NotifyService::sharedInstance();
  Ref<NotifySettings> kept = service.notifySettings();
  ASSERT_TRUE(kept);
  // This compares the references, not the contents: a second call must hand out the same object,
  // so that changes made through one holder are seen by the other.
  EXPECT_EQ(service.notifySettings(), kept);
  kept->enabled = true;
  kept->minutes = 60;
  // With row 10 as the one hour switched on, the hourly steps from 09:00 leave a single time, and
  // a second entry would mean that the grid was ignored.
  kept->includeHours = grid([](int r, int) { return r == 10; });
  service.save(kept);
  EXPECT_EQ(service.notifySettings(), kept);

  // The pinned clock is Monday 09:00 UTC: the one time is 10:00.
  EXPECT_EQ(local(service.notifyHours()), std::vector<std::string>{"Mon 10:00 UTC"});

  // A fresh process reads the saved settings from storage.
  Ref<User> reread = UserService::sharedInstance().user();
  ASSERT_TRUE(reread->notifySettings);
  EXPECT_TRUE(reread->notifySettings->enabled);
  EXPECT_EQ(reread->notifySettings->minutes, 60);
  EXPECT_EQ(reread->notifySettings->includeHours, kept->includeHours);
}
