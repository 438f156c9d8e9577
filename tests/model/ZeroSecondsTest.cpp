// Cutting the seconds off a date in wall-clock minutes gives what the calendar gives (its
// components without seconds, read back) at every instant: far from offset changes, and at
// each second around them (repeated and skipped minutes, half-hour and odd-second offsets,
// a skipped day), in several zones.
#include <vector>

#include "platform/foundation/Calendar.h"
#include "tests/model/ModelTestSupport.h"

namespace {

class ZeroSecondsTest : public ModelTest, public ::testing::WithParamInterface<const char*> {};

Date byCalendar(Date date) {
  const Calendar cal = Calendar::autoupdatingCurrentCalendar();
  return cal.dateFromComponents(cal.components(
      CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay | CalendarUnitHour |
          CalendarUnitMinute,
      date));
}

// The first second of each offset change in [from, to), found from the offsets themselves.
std::vector<int64_t> changes(const TimeZone& zone, int64_t from, int64_t to) {
  std::vector<int64_t> found;
  auto offset = [&](int64_t t) { return zone.secondsFromGMTForDate(Date(double(t))); };
  for (int64_t day = from; day + 86400 <= to; day += 86400) {
    if (offset(day) == offset(day + 86400)) continue;
    int64_t low = day, high = day + 86400;  // offset(low) != offset(high)
    while (high - low > 1) {
      const int64_t mid = low + (high - low) / 2;
      (offset(mid) == offset(low) ? low : high) = mid;
    }
    found.push_back(high);
  }
  return found;
}

TEST_P(ZeroSecondsTest, AgreesWithTheCalendar) {
  setZone(GetParam());
  const TimeZone zone = TimeZone::defaultTimeZone();
  auto check = [](int64_t t) {
    const Date date(static_cast<double>(t));
    ASSERT_EQ(DateExtension::dateWithZeroSeconds(date).timeIntervalSince1970(),
              byCalendar(date).timeIntervalSince1970())
        << t;
  };
  // 1970 to 2045 in uneven steps, so every second of the minute comes up.
  for (int64_t t = 0; t < 2366841600; t += 3 * 86400 + 7) check(t);
  // Around each change: every second for two minutes either side, then every ten minutes
  // for two days either side. The zones' changes from 1970 to 2045, at most 12 of them.
  std::vector<int64_t> around = changes(zone, 0, 2366841600);
  if (around.size() > 12) around.erase(around.begin() + 6, around.end() - 6);
  for (int64_t change : around) {
    for (int64_t t = change - 120; t <= change + 120; ++t) check(t);
    for (int64_t t = change - 2 * 86400; t <= change + 2 * 86400; t += 601) check(t);
  }
  // Fractions of a second keep to the minute they fall in.
  for (double t : {1761442259.75, 59.999, 1700000000.5})
    EXPECT_EQ(DateExtension::dateWithZeroSeconds(Date(t)).timeIntervalSince1970(),
              byCalendar(Date(t)).timeIntervalSince1970());
}

INSTANTIATE_TEST_SUITE_P(Zones, ZeroSecondsTest,
                         ::testing::Values("UTC", "Europe/Berlin", "America/St_Johns",
                                           "Asia/Kathmandu", "Australia/Lord_Howe",
                                           "Africa/Monrovia", "Pacific/Apia", "America/Sao_Paulo",
                                           "GMT+05:30"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
