/*
 * Formats dates, times, durations and numbers in two ways. The instance methods use formatters
 * whose patterns the setters store under mutex_, while the static methods take the format as an
 * argument and need no lock. Duration texts start in parts(), which splits the magnitude into
 * hours, minutes and seconds, and pass through fill(), which puts the numbers into a pattern.
 * mutex_ is not recursive, so a method that holds it uses the formatters directly and must not
 * call a locking sibling such as formatTime(). The show-year flag has to be set before
 * setDayFormat(), which is where it is read.
 */
#include "Classes/Service/FormatterService.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/SharedInstances.h"

namespace {

// Fills a printf-like text of the string tables with integers in order. Only "%d", "%.Nd" and
// "%%" are understood: the tables are data, so they never reach the C formatting functions.
std::string fill(const std::string& pattern, std::initializer_list<int64_t> values) {
  std::string out;
  // Values are consumed strictly in order. fill("%.2d:%.2d", {1, 5}) gives "01:05", so a
  // translated pattern must keep the order of the numbers.
  auto next = values.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A percent sign that ends the pattern has nothing after it to interpret and is copied as
    // plain text.
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // j scans ahead while i stays on the percent sign. Only a complete "d" conversion with a value
    // left moves i forward, so a failed match loses no text.
    size_t j = i + 1;
    int width = 0;
    if (pattern[j] == '.') {
      ++j;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
        width = width * 10 + (pattern[j++] - '0');
    }
    if (j < pattern.size() && pattern[j] == 'l') ++j;
    if (j < pattern.size() && pattern[j] == 'd' && next != values.end()) {
      int64_t v = *next++;
      std::string digits = std::to_string(v < 0 ? -v : v);
      // Zeros are added on the left and digits are never cut: width 2 turns 5 into "05" and leaves
      // 123 as it is. The sign goes in front afterwards, so -5 becomes "-05".
      if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
      if (v < 0) out += '-';
      out += digits;
      i = j;
      continue;
    }
    // Reached for a conversion that is not understood, or when the values have run out. Only the
    // percent sign is copied here; the characters behind it follow as ordinary text in the next
    // rounds.
    out += pattern[i];
  }
  return out;
}

std::string two(int64_t v) { return fill("%.2d", {v}); }

// Hours, minutes and seconds of a duration's magnitude; safe for every 64-bit value (the
// magnitude of the smallest one does not fit a signed number).
struct Parts {
  int64_t hours, minutes, seconds;
  uint64_t total;
};
Parts parts(int64_t s) {
  // The negation is done in unsigned arithmetic, where it is defined even for the smallest value.
  // 3725 and -3725 both give 1 hour, 2 minutes, 5 seconds and a total of 3725, so callers must
  // look at the original sign themselves.
  const uint64_t m = s < 0 ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s);
  return {static_cast<int64_t>(m / 3600), static_cast<int64_t>(m % 3600 / 60),
          static_cast<int64_t>(m % 60), m};
}

// The lower-case symbols have to be set on every formatter that may use the "a" pattern, which is
// why the shared formatter and the temporary ones both go through here. For the shared one the
// caller holds mutex_, except in the constructor.
void applyTimeFormat(DateFormatter& f, int timeFormat) {
  f.setDateFormat(FormatterService::timeFormatStringForFormat(timeFormat));
  f.setAMSymbol("am");
  f.setPMSymbol("pm");
}

}  // namespace

FormatterService& FormatterService::sharedInstance() {
  static FormatterService* instance = [] {
    auto* made = new FormatterService();
    // The reset restores the constructor's defaults in the same object, so references handed out
    // earlier stay valid. A default changed in the constructor or in a member initialiser has to
    // be changed here too. The pattern functions it calls take no lock, so calling them under
    // mutex_ cannot block.
    SharedInstances::registerReset([made] {
      std::lock_guard lock(made->mutex_);
      made->showYear_ = false;
      made->durationFormat_ = 0;
      made->currentCalendar_ = Calendar::currentCalendar();
      applyTimeFormat(*made->timeFormatter_, 0);
      made->dateFormatter_->setDateFormat(dateFormatStringForFormat(2));
      made->csvFormatter_->setDateFormat(csvDateFormatStringForFormat(2, false));
      made->dateWithYearFormatter_->setDateFormat(dateWithYearFormatStringForFormat(2));
      made->customCsvDateTimeFormatter_.reset();
    });
    return made;
  }();
  return *instance;
}

// Starts with day format 2 ("dd MMM"), CSV dates without the year and the 12-hour clock, until the
// setters bring the user's choices.
FormatterService::FormatterService()
    : currentCalendar_(Calendar::currentCalendar()),
      timeFormatter_(std::make_unique<DateFormatter>()),
      dateFormatter_(std::make_unique<DateFormatter>(dateFormatStringForFormat(2))),
      csvFormatter_(std::make_unique<DateFormatter>(csvDateFormatStringForFormat(2, false))),
      dateWithYearFormatter_(
          std::make_unique<DateFormatter>(dateWithYearFormatStringForFormat(2))) {
  applyTimeFormat(*timeFormatter_, 0);
}

FormatterService::~FormatterService() = default;

// --- Settings ---

void FormatterService::setShowYear(bool showYear) {
  std::lock_guard lock(mutex_);
  showYear_ = showYear;
}

bool FormatterService::showYear() const {
  std::lock_guard lock(mutex_);
  return showYear_;
}

void FormatterService::setDayFormat(int dayFormat) {
  std::lock_guard lock(mutex_);
  dateFormatter_->setDateFormat(dateFormatStringForFormat(dayFormat));
  // Reads showYear_ directly because showYear() would lock mutex_ a second time.
  csvFormatter_->setDateFormat(csvDateFormatStringForFormat(dayFormat, showYear_));
  dateWithYearFormatter_->setDateFormat(dateWithYearFormatStringForFormat(dayFormat));
}

void FormatterService::setTimeFormat(int timeFormat) {
  std::lock_guard lock(mutex_);
  applyTimeFormat(*timeFormatter_, timeFormat);
}

void FormatterService::setDurationFormat(int durationFormat) {
  std::lock_guard lock(mutex_);
  durationFormat_ = durationFormat;
}

int FormatterService::durationFormat() const {
  std::lock_guard lock(mutex_);
  return durationFormat_;
}

// --- Patterns ---

// A day format the preferences hold but no row offers (written by hand, or by a later version)
// reads as the default one: a date must never lose its day.
std::string FormatterService::dateFormatStringForFormat(int dayFormat) {
  switch (dayFormat) {
    case 0:
      return L("dd/MM");
    case 1:
      return L("MM/dd");
    case 3:
      return L("MMM dd");
    default:
      return L("dd MMM");
  }
}

std::string FormatterService::csvDateFormatStringForFormat(int dayFormat, bool showYear) {
  switch (dayFormat) {
    case 0:
      return L(showYear ? "dd/MM/yy" : "dd/MM");
    case 1:
      return L(showYear ? "MM/dd/yy" : "MM/dd");
    case 3:
      return L(showYear ? "MMM dd, yyyy" : "MMM dd");
    default:
      return L(showYear ? "dd MMM, yyyy" : "dd MMM");
  }
}

// A two-digit year cannot tell 1970 from 2070: it is widened to four.
std::string FormatterService::dateWithYearFormatStringForFormat(int dayFormat) {
  // Asks for the year whatever showYear_ says. "dd/MM/yy" becomes "dd/MM/yyyy", while "dd MMM,
  // yyyy" already contains "yyy" and stays. A localised pattern without "yy" is returned
  // unchanged.
  std::string pattern = csvDateFormatStringForFormat(dayFormat, true);
  if (pattern.find("yyy") == std::string::npos)
    if (size_t at = pattern.find("yy"); at != std::string::npos) pattern.insert(at, "yy");
  return pattern;
}

std::string FormatterService::timeFormatStringForFormat(int timeFormat) {
  return timeFormat == 1 ? "HH:mm" : "hh:mm a";
}

// --- Dates and times ---

std::string FormatterService::formatDate(Date date) const {
  std::lock_guard lock(mutex_);
  return dateFormatter_->stringFromDate(date);
}

std::string FormatterService::formatDateWithYear(Date date) const {
  std::lock_guard lock(mutex_);
  return dateWithYearFormatter_->stringFromDate(date);
}

std::pair<std::string, std::string> FormatterService::formatDayRange(Date from, Date to) const {
  // Compares calendar years, not distance in time. A range from 30 December to 2 January gets a
  // year at both ends, even when one end lies in the current year. No lock is taken here because
  // the formatting calls take it themselves.
  auto year = [](Date d) { return DateExtension::dayComponent(d).year; };
  const auto thisYear = year(Date::now());
  if (year(from) == thisYear && year(to) == thisYear) return {formatDate(from), formatDate(to)};
  return {formatDateWithYear(from), formatDateWithYear(to)};
}

std::string FormatterService::formatDate(Date date, int withFormatter) const {
  // A local formatter leaves the stored pattern alone, so a preview cannot change what other
  // screens show, and no lock is needed.
  DateFormatter f(dateFormatStringForFormat(withFormatter));
  return f.stringFromDate(date);
}

std::string FormatterService::formatTime(Date date) const {
  std::lock_guard lock(mutex_);
  return timeFormatter_->stringFromDate(date);
}

std::string FormatterService::formatTime(Date date, int withFormatter) const {
  DateFormatter f;
  applyTimeFormat(f, withFormatter);
  return f.stringFromDate(date);
}

std::string FormatterService::formatDateTime(Date date) const {
  return formatDate(date) + " " + formatTime(date);
}

std::string FormatterService::formatDateTimeCSV(Date date) const {
  // The custom pattern is free text typed by the user: one that ICU refuses or that gives no
  // text falls back to the standard form rather than writing empty cells.
  const Ref<User> user = UserService::sharedInstance().user();
  // The settings object is read before mutex_ is taken, so no call into UserService is made while
  // holding it. No user and no custom pattern both end up as "", which selects the standard form.
  const std::string custom = user && user->customCSVFormat ? *user->customCSVFormat : "";
  std::lock_guard lock(mutex_);
  if (!custom.empty()) {
    if (!customCsvDateTimeFormatter_)
      customCsvDateTimeFormatter_ = std::make_unique<DateFormatter>();
    // The pattern is set at each call since the user may have edited it since the last export
    // line.
    customCsvDateTimeFormatter_->setDateFormat(custom);
    std::string text = customCsvDateTimeFormatter_->stringFromDate(date);
    if (!text.empty()) return text;
  }
  return csvFormatter_->stringFromDate(date) + " " + timeFormatter_->stringFromDate(date);
}

// --- Durations ---

std::string FormatterService::formatDuration(int64_t seconds) const {
  // durationFormat() releases the lock before the static overload starts, so the formatting itself
  // runs unlocked.
  return formatDuration(seconds, durationFormat());
}

std::string FormatterService::formatDuration(int64_t s, int withFormat) {
  // With untranslated patterns, 3725 gives "01:02" in format 0, "1h 2m" in 1, "1h 2m 5s" in 2 and
  // "01:02:05" in 3. Seconds are cut, not rounded, in the formats that do not show them. Zero
  // passes both short-form branches and reaches the switch, giving "00:00", "0m", "0m 0s" or
  // "00:00:00".
  const auto [h, m, sec, total] = parts(s);
  if (s < 0) {
    // Time left on an exceeded goal: the magnitude with one sign, except that a part of a minute
    // keeps the plain short form of the formats that do not show seconds.
    if (total < 60 && withFormat != 2 && withFormat != 3) return L("< 1m");
  } else if (s != 0 && s < 60) {
    if (withFormat == 2) return fill(L("0h 0m %ds"), {sec});
    if (withFormat == 3) return fill(L("00:%.2d:%.2d"), {m, sec});
    return L("< 1m");
  }
  std::string text;
  // Only formats 2 and 3 get here, since the others returned "< 1m" above. -45 becomes "-0h 0m
  // 45s" or "-00:00:45" once the sign is added below.
  if (s < 0 && total < 60) {
    text = withFormat == 2 ? fill(L("0h 0m %ds"), {sec}) : fill(L("00:%.2d:%.2d"), {m, sec});
  } else {
    switch (withFormat) {
      case 0:
        text = fill("%.2d:%.2d", {h, m});
        break;
      case 3:
        text = fill("%.2d:%.2d:%.2d", {h, m, sec});
        break;
      case 2:
        text = h != 0 ? fill(L("%dh %dm %ds"), {h, m, sec}) : fill(L("%dm %ds"), {m, sec});
        break;
      default:
        text = h != 0 ? fill(L("%dh %dm"), {h, m}) : fill(L("%dm"), {m});
    }
  }
  if (s < 0) text.insert(text.begin(), '-');
  return text;
}

std::string FormatterService::csvFormatDuration(int64_t seconds, int withFormat) {
  // The CSV codes are numbered differently from the screen codes, hence the mapping: CSV 1 is
  // screen format 0, 4 is 2 and 5 is 3. Passing a CSV code straight to formatDuration() would pick
  // the wrong form.
  switch (withFormat) {
    case 0:
      // Dividing by 3600.0 keeps the fraction: 5400 seconds are 1.5 hours, where an integer
      // division would give 1.
      return decimalFormatter().stringFromNumber(static_cast<float>(seconds / 3600.0));
    case 3:
      return decimal2Formatter().stringFromNumber(static_cast<float>(seconds / 3600.0));
    case 1:
      return formatDuration(seconds, 0);
    case 4:
      return formatDuration(seconds, 2);
    case 5:
      return formatDuration(seconds, 3);
    default:
      // The test also catches zero and negative values, so this form writes "0" for them and never
      // a "< 1m" text.
      return seconds < 60 ? "0" : formatDuration(seconds, 1);
  }
}

std::string FormatterService::formatPercent(float fraction) {
  // Large enough for the longest finite float: 39 digits, a point, one decimal and a sign.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(fraction * 100));
  return buf;
}

std::string FormatterService::formatDurationInSecondsFrom(Date from, Date to) {
  // Fractions are cut toward zero, so -90.7 gives "-00:01:30" and -0.4 gives "00:00:00" without a
  // sign. The self-comparison is false only for NaN, which counts as 0. The upper limit as a
  // double is 2 to the power 63, the first value that no longer fits, hence the test with >=.
  const double diff = to.timeIntervalSinceDate(from);
  // Saturated: a cast of a double beyond the 64-bit range is undefined.
  const int64_t whole = !(diff == diff)                                    ? 0
                        : diff >= 9223372036854775807.0                    ? INT64_MAX
                        : diff <= -9223372036854775808.0                   ? INT64_MIN
                                                                           : static_cast<int64_t>(std::trunc(diff));
  std::string text = formatDurationInSeconds(whole);
  // parts() drops the sign, so it is put back here.
  if (whole < 0) text.insert(text.begin(), '-');
  return text;
}

std::string FormatterService::formatDurationInSeconds(int64_t seconds) {
  const Parts p = parts(seconds);
  return fill("%.2d:%.2d:%.2d", {p.hours, p.minutes, p.seconds});
}

std::string FormatterService::formatDurationInMinutesAndHours(int64_t seconds) {
  const Parts p = parts(seconds);
  return fill("%.2d:%.2d", {p.hours, p.minutes});
}

std::string FormatterService::formatDurationInSecondsOnly(int64_t seconds) {
  return two(parts(seconds).seconds);
}

std::string FormatterService::formatDurationForAxis(int64_t seconds) {
  // From 3600 seconds the label is in hours: 7200 gives "2" and 5400 gives "01:30". Below that it
  // is in whole minutes, so 3599 gives "59 m".
  if (seconds > 3599) {
    if (seconds % 3600 == 0) return std::to_string(seconds / 3600);
    return formatDurationInMinutesAndHours(seconds);
  }
  return std::to_string(seconds / 60) + " m";
}

// --- Numbers ---

namespace {
// Equal minimum and maximum fix the number of decimals, so 2 hours read "2.0" or "2.00" rather
// than "2".
NumberFormatter* makeDecimal(int digits) {
  auto* f = new NumberFormatter(NumberFormatterStyle::Decimal);
  f->setMinimumFractionDigits(digits);
  f->setMaximumFractionDigits(digits);
  return f;
}
}  // namespace

const NumberFormatter& FormatterService::decimalFormatter() {
  // Made once on first use, which the language guarantees to be thread-safe, and never deleted, so
  // the returned reference stays valid until the process ends.
  static const NumberFormatter* f = makeDecimal(1);
  return *f;
}

const NumberFormatter& FormatterService::decimal2Formatter() {
  static const NumberFormatter* f = makeDecimal(2);
  return *f;
}
