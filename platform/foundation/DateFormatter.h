// Formats dates as text and parses them back, by a Unicode date pattern ("yyyy/MM/dd HH:mm",
// "LLLL, yyyy", "h:mm a") or by date and time styles, in a locale and a time zone.
//
// Each formatter is its own object (no shared state between formatters) and locks itself, so
// one formatter may be shared between threads, though one per thread is cheaper. Until set, the
// zone and locale follow the process defaults at each call.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

enum class DateFormatterStyle { None, Short, Medium, Long, Full };

class DateFormatter {
 public:
  DateFormatter();
  explicit DateFormatter(const std::string& dateFormat);
  ~DateFormatter();
  DateFormatter(const DateFormatter&) = delete;
  DateFormatter& operator=(const DateFormatter&) = delete;

  // A pattern replaces the styles; styles replace the pattern.
  std::string dateFormat() const;
  void setDateFormat(const std::string& pattern);
  DateFormatterStyle dateStyle() const;
  void setDateStyle(DateFormatterStyle style);
  DateFormatterStyle timeStyle() const;
  void setTimeStyle(DateFormatterStyle style);

  Locale locale() const;
  void setLocale(const Locale& locale);
  TimeZone timeZone() const;
  void setTimeZone(const TimeZone& zone);
  std::string AMSymbol() const;
  void setAMSymbol(const std::string& symbol);
  std::string PMSymbol() const;
  void setPMSymbol(const std::string& symbol);

  std::string stringFromDate(Date date) const;
  // Empty when the whole text does not match the pattern. Fields the pattern lacks take
  // 1970-01-01 00:00:00 in the formatter's zone.
  std::optional<Date> dateFromString(const std::string& text) const;

  std::vector<std::string> monthSymbols() const;
  std::vector<std::string> shortMonthSymbols() const;
  std::vector<std::string> weekdaySymbols() const;
  std::vector<std::string> shortWeekdaySymbols() const;

  // The locale's pattern for a template of fields, e.g. "MMMd" → "MMM d" (en_US), "d. MMM" (de).
  static std::string dateFormatFromTemplate(const std::string& tmpl, const Locale& locale);
  static std::string localizedStringFromDate(Date date, DateFormatterStyle dateStyle,
                                             DateFormatterStyle timeStyle);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
