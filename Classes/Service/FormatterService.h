// Turns dates, times, durations and fractions into the texts that screens show and exports
// write, following the user's format settings (day, time and duration formats, the show-year flag
// of CSV dates, the custom CSV date-time pattern). Also owns the calendar that day, week and month
// arithmetic of the screens uses.
//
// The settings reach the service through its setters (UserService::setup() at start-up, the
// format settings screens later); the CSV duration format is passed in by the caller and the
// custom CSV pattern is read from the settings object at each use.
//
// Thread-safe: statistics and reports format on background queues while the screens format on
// the main thread, so the stored formats sit behind one lock and every formatter is either
// self-locking or used under that lock.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

class DateFormatter;
class NumberFormatter;

class FormatterService {
 public:
  static FormatterService& sharedInstance();
  ~FormatterService();

  // Takes effect at the next setDayFormat().
  void setShowYear(bool showYear);
  bool showYear() const;
  // Sets the patterns of the screen and CSV day formatters (CSV with the year by showYear()).
  void setDayFormat(int dayFormat);
  // 1: 24-hour "HH:mm"; any other value: "hh:mm a" with "am"/"pm".
  void setTimeFormat(int timeFormat);
  void setDurationFormat(int durationFormat);
  int durationFormat() const;
  // The calendar taken when the service was made.
  const Calendar& currentCalendar() const { return currentCalendar_; }

  std::string formatDate(Date date) const;
  // In the day format with the year, as the CSV writes it but always with four digits.
  std::string formatDateWithYear(Date date) const;
  // A range's two ends in the day format. Both name their year unless both lie in the current
  // one, so that a range reaching into another year always shows which.
  std::pair<std::string, std::string> formatDayRange(Date from, Date to) const;
  // In the given day format, with a formatter of its own (the settings preview).
  std::string formatDate(Date date, int withFormatter) const;
  std::string formatTime(Date date) const;
  std::string formatTime(Date date, int withFormatter) const;
  // "<day> <time>".
  std::string formatDateTime(Date date) const;
  // The custom CSV pattern of the settings when it gives a text; otherwise "<CSV day> <time>".
  std::string formatDateTimeCSV(Date date) const;

  // In the stored duration format.
  std::string formatDuration(int64_t seconds) const;
  // Format 0 "hh:mm", 1 "1h 5m", 2 "1h 5m 3s", 3 "hh:mm:ss"; other values as 1. Non-zero values
  // below a minute give a short form ("< 1m" for 0 and 1). A negative value is its magnitude with
  // one leading "-". Hours are not wrapped at 24.
  static std::string formatDuration(int64_t seconds, int withFormat);
  // CSV duration: 0 decimal hours (one digit), 1 "hh:mm", 2 "0" below a minute else "1h 5m",
  // 3 decimal hours (two digits), 4 "1h 5m 3s", 5 "hh:mm:ss"; other values as 2.
  static std::string csvFormatDuration(int64_t seconds, int withFormat);
  // The fraction times 100 with one digit ("25.6").
  static std::string formatPercent(float fraction);
  // "hh:mm:ss" of the time between the dates ("-" first when `to` is earlier).
  static std::string formatDurationInSecondsFrom(Date from, Date to);
  // Of the absolute value: "hh:mm:ss", "hh:mm", and the seconds part "ss".
  static std::string formatDurationInSeconds(int64_t seconds);
  static std::string formatDurationInMinutesAndHours(int64_t seconds);
  static std::string formatDurationInSecondsOnly(int64_t seconds);
  // Chart axis labels: whole hours "2", other values from an hour "01:30", below "30 m".
  static std::string formatDurationForAxis(int64_t seconds);

  // Process-wide decimal formatters with exactly one and two fraction digits, in the current
  // locale's separators. Self-locking.
  static const NumberFormatter& decimalFormatter();
  static const NumberFormatter& decimal2Formatter();

  // The patterns of the day formats (localised), CSV day formats and time formats; an unknown
  // day format gives "".
  static std::string dateFormatStringForFormat(int dayFormat);
  static std::string csvDateFormatStringForFormat(int dayFormat, bool showYear);
  static std::string dateWithYearFormatStringForFormat(int dayFormat);
  static std::string timeFormatStringForFormat(int timeFormat);

 private:
  FormatterService();

  mutable std::mutex mutex_;
  bool showYear_ = false;
  int durationFormat_ = 0;
  Calendar currentCalendar_;
  std::unique_ptr<DateFormatter> timeFormatter_;
  std::unique_ptr<DateFormatter> dateFormatter_;
  std::unique_ptr<DateFormatter> csvFormatter_;
  std::unique_ptr<DateFormatter> dateWithYearFormatter_;
  // Made on first use; its pattern is set anew at each call, under mutex_.
  mutable std::unique_ptr<DateFormatter> customCsvDateTimeFormatter_;
};
