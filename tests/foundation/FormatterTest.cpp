/*
 * Checks date and number formatting against fixed texts: patterns, zones, locales, parsing, styles
 * and use from several threads. The dates come from a calendar or from kPinnedNow, which is 2
 * March 2026 09:00 UTC, shifted by seconds to reach another hour or day. A formatter left without
 * a zone or locale follows the process-wide default, so some cases change that default between two
 * calls on the same formatter to see it take effect.
 */
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "tests/support/ZentrelTest.h"

namespace {
// The result is dereferenced unchecked, so name must be one that timeZoneWithName finds.
TimeZone zone(const std::string& name) { return *TimeZone::timeZoneWithName(name); }

// Makes a new formatter for each call, so no pattern, zone or locale carries over from one
// expectation to the next.
std::string format(const std::string& pattern, Date date, const std::string& zoneName,
                   const std::string& locale = "en_US") {
  DateFormatter f;
  f.setDateFormat(pattern);
  f.setTimeZone(zone(zoneName));
  f.setLocale(Locale(locale));
  return f.stringFromDate(date);
}
}  // namespace

class FormatterTest : public ZentrelTest {};

TEST_F(FormatterTest, PatternsInTwoZonesAndLocales) {
  struct Case {
    const char* pattern;
    const char* locale;
    // Both columns show the same instant: 09:00 UTC is 10:00 in Berlin (UTC+1) and 04:00 in New
    // York (UTC-5, before summer time starts).
    const char* berlin;
    const char* newYork;
  };
  const Case cases[] = {
      {"yyyy/MM/dd HH:mm:ss:SSS", "en_US", "2026/03/02 10:00:00:123", "2026/03/02 04:00:00:123"},
      {"LLLL, yyyy", "en_US", "March, 2026", "March, 2026"},
      {"LLLL, yyyy", "de_DE", "März, 2026", "März, 2026"},
      {"MMMM dd yyyy, cccc", "en_US", "March 02 2026, Monday", "March 02 2026, Monday"},
      {"MMMM dd yyyy, cccc", "de_DE", "März 02 2026, Montag", "März 02 2026, Montag"},
      {"d MMM", "en_US", "2 Mar", "2 Mar"},
      {"HH:mm", "en_US", "10:00", "04:00"},
      {"h:mm a", "en_US", "10:00 AM", "4:00 AM"},
      {"EEE d", "en_US", "Mon 2", "Mon 2"},
  };
  // The 0.123 s show up only through SSS in the first row; the other patterns stop at minutes or
  // coarser fields.
  Date at(kPinnedNow + 0.123);
  for (const auto& c : cases) {
    EXPECT_EQ(format(c.pattern, at, "Europe/Berlin", c.locale), c.berlin) << c.pattern;
    EXPECT_EQ(format(c.pattern, at, "America/New_York", c.locale), c.newYork) << c.pattern;
  }
  // Late evening in New York is already the next day in Berlin.
  Date evening(kPinnedNow + 14 * 3600);
  // 09:00 plus 14 hours is 23:00 UTC, so Berlin is at midnight on the 3rd and New York at 18:00 on
  // the 2nd.
  EXPECT_EQ(format("d MMM HH:mm", evening, "Europe/Berlin"), "3 Mar 00:00");
  EXPECT_EQ(format("d MMM HH:mm", evening, "America/New_York"), "2 Mar 18:00");
}

TEST_F(FormatterTest, WeekYearDiffersFromCalendarYearAroundNewYear) {
  Calendar cal = Calendar::currentCalendar();  // UTC, en_US
  // In en_US a week starts on Sunday and the one holding 1 January is week 1. The week from 28
  // December 2025 to 3 January 2026 therefore counts to 2026, which YYYY gives, while yyyy stays
  // with the calendar year.
  Date dec30 = cal.dateFromComponents(DateComponents::ymd(2025, 12, 30));
  EXPECT_EQ(format("yyyy", dec30, "UTC"), "2025");
  EXPECT_EQ(format("YYYY", dec30, "UTC"), "2026");
}

TEST_F(FormatterTest, FollowsTheDefaultZoneUntilSet) {
  DateFormatter f("HH:mm");
  EXPECT_EQ(f.stringFromDate(Date(kPinnedNow)), "09:00");  // UTC pinned
  // f has no zone of its own, so the next call must use the new default: 09:00 UTC is 14:30 at
  // UTC+5:30. A zone fixed at construction would still give 09:00.
  setZone("Asia/Kolkata");
  EXPECT_EQ(f.stringFromDate(Date(kPinnedNow)), "14:30");
  f.setTimeZone(zone("Europe/Berlin"));
  // Changing the default must no longer matter once the formatter has its own zone.
  setZone("UTC");
  EXPECT_EQ(f.stringFromDate(Date(kPinnedNow)), "10:00");
  EXPECT_EQ(f.timeZone().name(), "Europe/Berlin");
}

TEST_F(FormatterTest, ParsesOnlyWholeValidText) {
  DateFormatter f("yyyy/MM/dd HH:mm");
  f.setTimeZone(zone("Europe/Berlin"));
  EXPECT_EQ(f.dateFromString("2026/03/02 10:00"), Date(kPinnedNow));
  EXPECT_EQ(f.dateFromString("2026/03/02 10:00x"), std::nullopt);
  // Month 13 and day 45 are refused, not rolled over into the following year.
  EXPECT_EQ(f.dateFromString("2026/13/45 10:00"), std::nullopt);
  EXPECT_EQ(f.dateFromString("yesterday"), std::nullopt);
  EXPECT_EQ(f.dateFromString(""), std::nullopt);

  DateFormatter months("yyyy-MMM-dd");
  // Month names are parsed by locale, so a fixed one is set to make "Mar" readable whatever the
  // current locale is.
  months.setLocale(Locale::posixLocale());
  months.setTimeZone(zone("UTC"));
  EXPECT_EQ(months.stringFromDate(Date(kPinnedNow)), "2026-Mar-02");
  // The pattern has no time, so parsing gives midnight, nine hours before the pinned 09:00.
  EXPECT_EQ(months.dateFromString("2026-Mar-02"), Date(kPinnedNow - 9 * 3600));
  months.setLocale(Locale("de_DE"));
  EXPECT_EQ(months.dateFromString("2026-Mar-02"), std::nullopt);  // "März" there
}

TEST_F(FormatterTest, OwnAmPmSymbols) {
  DateFormatter f("hh:mm a");
  f.setTimeZone(zone("America/New_York"));
  EXPECT_EQ(f.AMSymbol(), "AM");
  f.setAMSymbol("am");
  f.setPMSymbol("pm");
  EXPECT_EQ(f.stringFromDate(Date(kPinnedNow)), "04:00 am");
  // Twelve hours later it is 16:00 in New York, so the digits are the same and only the symbol
  // differs.
  EXPECT_EQ(f.stringFromDate(Date(kPinnedNow + 12 * 3600)), "04:00 pm");
  EXPECT_EQ(f.PMSymbol(), "pm");
}

TEST_F(FormatterTest, LocaleConventions) {
  struct Case {
    const char* locale;
    bool is24Hour;
    const char* monthDayTemplate;    // "MMMd"
    // A template names fields without order or punctuation, which the locale adds. j asks for the
    // locale's usual hour, so "jmm" becomes h with a day period in en_US but HH in de_DE.
    const char* hourMinuteTemplate;  // "jmm"
  };
  const Case cases[] = {
      {"en_US", false, "MMM d", "h:mm\u202fa"},
      {"de_DE", true, "d. MMM", "HH:mm"},
      {"en_GB", true, "d MMM", "HH:mm"},
      {"fr_FR", true, "d MMM", "HH:mm"},
  };
  for (const auto& c : cases) {
    Locale l(c.locale);
    EXPECT_EQ(l.timeIs24HourFormat(), c.is24Hour) << c.locale;
    EXPECT_EQ(DateFormatter::dateFormatFromTemplate("MMMd", l), c.monthDayTemplate) << c.locale;
    EXPECT_EQ(DateFormatter::dateFormatFromTemplate("jmm", l), c.hourMinuteTemplate) << c.locale;
  }

  // The short date style orders day and month by locale (10 November 2012).
  Date nov10 = Calendar::currentCalendar().dateFromComponents(DateComponents::ymd(2012, 11, 10));
  DateFormatter styled;
  styled.setDateStyle(DateFormatterStyle::Short);
  EXPECT_EQ(styled.stringFromDate(nov10), "11/10/12");
  styled.setLocale(Locale("de_DE"));
  EXPECT_EQ(styled.stringFromDate(nov10), "10.11.12");
  // The date style stays Short and the time is added to it; the date was built without an hour,
  // hence 00:00.
  styled.setTimeStyle(DateFormatterStyle::Short);
  EXPECT_EQ(styled.stringFromDate(nov10), "10.11.12, 00:00");
  // A pattern takes the place of the styles, so dateStyle reads None afterwards, while the German
  // locale stays and gives "Nov." with its dot.
  styled.setDateFormat("d MMM");
  EXPECT_EQ(styled.dateStyle(), DateFormatterStyle::None);
  EXPECT_EQ(styled.stringFromDate(nov10), "10 Nov.");
}

TEST_F(FormatterTest, OneFormatterPerThreadAndSharedOnes) {
  DateFormatter shared("yyyy-MM-dd HH:mm");
  shared.setTimeZone(zone("UTC"));
  const Calendar sharedCalendar = Calendar::autoupdatingCurrentCalendar();
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so no lock is needed, and the main thread reads them
  // only after the joins.
  std::vector<int> wrong(4, 0);
  const char* zones[] = {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "UTC"};
  const char* expected[] = {"10:00", "04:00", "18:00", "09:00"};
  for (int t = 0; t < 4; ++t) {
    // t is copied because the loop goes on changing it; the rest is captured by reference and
    // outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      DateFormatter own("HH:mm");
      own.setTimeZone(zone(zones[t]));
      for (int i = 0; i < 200; ++i) {
        if (own.stringFromDate(Date(kPinnedNow)) != expected[t]) ++wrong[t];
        // shared and sharedCalendar are used by all four threads at once; they are set up before
        // the first thread starts and not changed after.
        if (shared.stringFromDate(Date(kPinnedNow)) != "2026-03-02 09:00") ++wrong[t];
        // In the pinned UTC zone a day has 86400 s, so adding i of them must count as i days.
        if (sharedCalendar.daysBetween(Date(kPinnedNow), Date(kPinnedNow + i * 86400.0)) != i) {
          ++wrong[t];
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(FormatterTest, NumbersByLocale) {
  struct Case {
    NumberFormatterStyle style;
    int fractionDigits;  // -1: the style's own
    double value;
    const char* enUS;
    const char* deDE;
  };
  // Without digits of its own, Decimal keeps at most three places (3.14159 gives 3.142), Percent
  // multiplies by 100 and rounds to a whole number (0.256 gives 26%), and None rounds without
  // grouping.
  const Case cases[] = {
      {NumberFormatterStyle::Decimal, 1, 1.5, "1.5", "1,5"},
      {NumberFormatterStyle::Decimal, 1, 2.0, "2.0", "2,0"},
      {NumberFormatterStyle::Decimal, 2, 1.5, "1.50", "1,50"},
      {NumberFormatterStyle::Decimal, 1, 1234.56, "1,234.6", "1.234,6"},
      {NumberFormatterStyle::Decimal, 1, 0.25, "0.2", "0,2"},  // half to even
      {NumberFormatterStyle::Decimal, 1, 0.75, "0.8", "0,8"},
      {NumberFormatterStyle::Decimal, -1, 3.14159, "3.142", "3,142"},
      {NumberFormatterStyle::Percent, -1, 0.256, "26%", "26\u00a0%"},
      {NumberFormatterStyle::None, -1, 1234.56, "1235", "1235"},
  };
  for (const auto& c : cases) {
    for (const char* locale : {"en_US", "de_DE"}) {
      NumberFormatter f(c.style);
      f.setLocale(Locale(locale));
      // Setting both limits fixes the number of places: the minimum pads 2 to "2.0", the maximum
      // cuts 1234.56 to "1,234.6".
      if (c.fractionDigits >= 0) {
        f.setMinimumFractionDigits(c.fractionDigits);
        f.setMaximumFractionDigits(c.fractionDigits);
      }
      EXPECT_EQ(f.stringFromNumber(c.value), std::string(locale) == "en_US" ? c.enUS : c.deDE)
          << locale << " " << c.value;
    }
  }
  NumberFormatter german(NumberFormatterStyle::Decimal);
  german.setLocale(Locale("de_DE"));
  EXPECT_EQ(german.decimalSeparator(), ",");
  EXPECT_EQ(german.groupingSeparator(), ".");
  // The German dot groups and the comma starts the fraction, so this is 1234.5; text after the
  // number makes the whole parse fail.
  EXPECT_EQ(german.numberFromString("1.234,5"), 1234.5);
  EXPECT_EQ(german.numberFromString("1,5 Stunden"), std::nullopt);
  // Unset, the locale follows the current one.
  NumberFormatter following(NumberFormatterStyle::Decimal);
  EXPECT_EQ(following.decimalSeparator(), ".");
  // Changed after the formatter was made, so the comma below shows that the locale is looked up at
  // use.
  Locale::setCurrentLocale(Locale("de_DE"));
  EXPECT_EQ(following.stringFromNumber(0.5), "0,5");
}
