/*
 * Turns dates into text and back through an ICU format that is built on first need and kept until
 * something it depends on changes. The setters store settings and drop the built format; the next
 * call that needs it rebuilds it from the pattern or styles, locale, zone and AM/PM texts. An
 * unset locale or zone is looked up again at that point, so a changed process default also leads
 * to a rebuild. One mutex per formatter covers settings and format, while the template lookup has
 * its own process-wide cache and lock.
 */
#include "platform/foundation/DateFormatter.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include <map>
#include <mutex>

#include "platform/foundation/IcuBridge.h"

using icubridge::fromUDate;
using icubridge::fromUtf8;
using icubridge::toIcu;
using icubridge::toUDate;
using icubridge::toUtf8;

namespace {
icu::DateFormat::EStyle icuStyle(DateFormatterStyle s) {
  switch (s) {
    case DateFormatterStyle::None:
      return icu::DateFormat::kNone;
    case DateFormatterStyle::Short:
      return icu::DateFormat::kShort;
    case DateFormatterStyle::Medium:
      return icu::DateFormat::kMedium;
    case DateFormatterStyle::Long:
      return icu::DateFormat::kLong;
    case DateFormatterStyle::Full:
      return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

// Copies the entries from index skip up to count, so a weekday list of 8 slots comes out as 7
// names with Sunday first.
std::vector<std::string> toStrings(const icu::UnicodeString* list, int32_t count, int32_t skip) {
  std::vector<std::string> out;
  for (int32_t i = skip; i < count; ++i) out.push_back(toUtf8(list[i]));
  return out;
}
}  // namespace

// Settings and the format built from them. The mutex is not recursive, so code that holds it must
// use these fields directly and not call the formatter's public methods, which lock it again.
struct DateFormatter::Impl {
  mutable std::mutex mutex;
  std::string pattern;
  DateFormatterStyle dateStyle = DateFormatterStyle::None;
  DateFormatterStyle timeStyle = DateFormatterStyle::None;
  std::optional<Locale> locale;  // absent: the current locale at each call
  std::optional<TimeZone> zone;  // absent: the default zone at each call
  // Absent: the locale's own text.
  std::optional<std::string> am, pm;

  mutable std::unique_ptr<icu::SimpleDateFormat> format;
  mutable std::string builtFor;  // zone and locale the format was built for

  // Call with the mutex held.
  icu::SimpleDateFormat& current() const {
    TimeZone z = zone ? *zone : TimeZone::defaultTimeZone();
    Locale l = locale ? *locale : Locale::currentLocale();
    // Pattern, styles and AM/PM texts are not part of the key, so their setters have to call
    // invalidate(). Zone and locale are, because their defaults can change without a setter call:
    // a default moved from Asia/Tokyo to Europe/Paris changes the key and forces a rebuild.
    std::string key = z.name() + "|" + l.localeIdentifier();
    if (format && key == builtFor) return *format;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = toIcu(l);
    std::unique_ptr<icu::SimpleDateFormat> f;
    if (pattern.empty() &&
        (dateStyle != DateFormatterStyle::None || timeStyle != DateFormatterStyle::None)) {
      std::unique_ptr<icu::DateFormat> styled(
          icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), loc));
      // Ownership moves only once the cast has succeeded; otherwise styled still deletes its
      // object and the pattern branch below builds the format.
      if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
        styled.release();
        f.reset(simple);
      }
    }
    if (!f) {
      f = std::make_unique<icu::SimpleDateFormat>(fromUtf8(pattern), loc, status);
      if (U_FAILURE(status)) {
        // ICU calls do nothing when handed a failed status, so it is cleared before the retry,
        // which uses ICU's default locale.
        status = U_ZERO_ERROR;
        f = std::make_unique<icu::SimpleDateFormat>(fromUtf8(pattern), status);
      }
    }
    // Always Gregorian, whatever calendar the locale prefers, so that text and arithmetic agree.
    status = U_ZERO_ERROR;
    // The calendar takes over the cloned zone, and the format takes over the calendar once
    // adopted. On failure the format keeps its existing calendar and gets only the zone.
    auto* gregorian = new icu::GregorianCalendar(z.impl().zone->clone(), loc, status);
    if (U_SUCCESS(status)) {
      f->adoptCalendar(gregorian);
    } else {
      delete gregorian;
      f->setTimeZone(*z.impl().zone);
    }
    // Must follow adoptCalendar, since leniency is held by the calendar. Strict parsing refuses
    // impossible dates such as February 30 instead of rolling them into March.
    f->setLenient(false);
    if (am || pm) {
      // Comes after adoptCalendar, which reloads the symbols for the new calendar and would
      // discard these texts. A side that was not set keeps the locale's text. setAmPmStrings
      // copies the array, so the local one may go out of scope.
      auto* symbols = new icu::DateFormatSymbols(*f->getDateFormatSymbols());
      int32_t count = 0;
      const icu::UnicodeString* old = symbols->getAmPmStrings(count);
      icu::UnicodeString ampm[2] = {am ? fromUtf8(*am) : (count > 0 ? old[0] : "AM"),
                                    pm ? fromUtf8(*pm) : (count > 1 ? old[1] : "PM")};
      symbols->setAmPmStrings(ampm, 2);
      f->adoptDateFormatSymbols(symbols);
    }
    format = std::move(f);
    builtFor = key;
    return *format;
  }

  // Resetting the pointer is enough: current() tests it before it compares builtFor.
  void invalidate() { format.reset(); }
};

DateFormatter::DateFormatter() : impl_(std::make_unique<Impl>()) {}
DateFormatter::DateFormatter(const std::string& dateFormat) : DateFormatter() {
  impl_->pattern = dateFormat;
}
DateFormatter::~DateFormatter() = default;

std::string DateFormatter::dateFormat() const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->pattern.empty()) return impl_->pattern;
  icu::UnicodeString p;
  impl_->current().toPattern(p);
  return toUtf8(p);
}

void DateFormatter::setDateFormat(const std::string& pattern) {
  std::lock_guard lock(impl_->mutex);
  if (pattern == impl_->pattern) return;
  impl_->pattern = pattern;
  // Keeps a non-empty pattern and set styles from coexisting; current() uses the styles only when
  // the pattern is empty.
  impl_->dateStyle = impl_->timeStyle = DateFormatterStyle::None;
  impl_->invalidate();
}

DateFormatterStyle DateFormatter::dateStyle() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->dateStyle;
}
void DateFormatter::setDateStyle(DateFormatterStyle style) {
  std::lock_guard lock(impl_->mutex);
  impl_->dateStyle = style;
  impl_->pattern.clear();
  impl_->invalidate();
}
DateFormatterStyle DateFormatter::timeStyle() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->timeStyle;
}
void DateFormatter::setTimeStyle(DateFormatterStyle style) {
  std::lock_guard lock(impl_->mutex);
  impl_->timeStyle = style;
  impl_->pattern.clear();
  impl_->invalidate();
}

Locale DateFormatter::locale() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->locale ? *impl_->locale : Locale::currentLocale();
}
void DateFormatter::setLocale(const Locale& locale) {
  std::lock_guard lock(impl_->mutex);
  impl_->locale = locale;
  impl_->invalidate();
}
TimeZone DateFormatter::timeZone() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->zone ? *impl_->zone : TimeZone::defaultTimeZone();
}
void DateFormatter::setTimeZone(const TimeZone& zone) {
  std::lock_guard lock(impl_->mutex);
  impl_->zone = zone;
  impl_->invalidate();
}

std::string DateFormatter::AMSymbol() const {
  std::lock_guard lock(impl_->mutex);
  int32_t count = 0;
  const icu::UnicodeString* s = impl_->current().getDateFormatSymbols()->getAmPmStrings(count);
  return count > 0 ? toUtf8(s[0]) : "AM";
}
void DateFormatter::setAMSymbol(const std::string& symbol) {
  std::lock_guard lock(impl_->mutex);
  impl_->am = symbol;
  impl_->invalidate();
}
std::string DateFormatter::PMSymbol() const {
  std::lock_guard lock(impl_->mutex);
  int32_t count = 0;
  const icu::UnicodeString* s = impl_->current().getDateFormatSymbols()->getAmPmStrings(count);
  return count > 1 ? toUtf8(s[1]) : "PM";
}
void DateFormatter::setPMSymbol(const std::string& symbol) {
  std::lock_guard lock(impl_->mutex);
  impl_->pm = symbol;
  impl_->invalidate();
}

std::string DateFormatter::stringFromDate(Date date) const {
  std::lock_guard lock(impl_->mutex);
  icu::UnicodeString out;
  impl_->current().format(toUDate(date), out);
  return toUtf8(out);
}

std::optional<Date> DateFormatter::dateFromString(const std::string& text) const {
  std::lock_guard lock(impl_->mutex);
  icu::UnicodeString in = fromUtf8(text);
  if (in.isEmpty()) return std::nullopt;
  icu::ParsePosition pos(0);
  UDate d = impl_->current().parse(in, pos);
  // Parsing may stop early without an error, so the end index is checked too: with yyyy/MM/dd, the
  // text 2026/03/02x stops at 10 of 11 units and is refused.
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != in.length()) return std::nullopt;
  return fromUDate(d);
}

std::vector<std::string> DateFormatter::monthSymbols() const {
  std::lock_guard lock(impl_->mutex);
  int32_t n = 0;
  // FORMAT gives the names as used inside a full date, which in some languages differ from the
  // stand-alone ones.
  auto* list = impl_->current().getDateFormatSymbols()->getMonths(n, icu::DateFormatSymbols::FORMAT,
                                                                  icu::DateFormatSymbols::WIDE);
  return toStrings(list, n, 0);
}
std::vector<std::string> DateFormatter::shortMonthSymbols() const {
  std::lock_guard lock(impl_->mutex);
  int32_t n = 0;
  auto* list = impl_->current().getDateFormatSymbols()->getMonths(
      n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
  return toStrings(list, n, 0);
}
// ICU's weekday lists have an empty slot 0 so that index 1 is Sunday.
std::vector<std::string> DateFormatter::weekdaySymbols() const {
  std::lock_guard lock(impl_->mutex);
  int32_t n = 0;
  auto* list = impl_->current().getDateFormatSymbols()->getWeekdays(
      n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
  return toStrings(list, n, 1);
}
std::vector<std::string> DateFormatter::shortWeekdaySymbols() const {
  std::lock_guard lock(impl_->mutex);
  int32_t n = 0;
  auto* list = impl_->current().getDateFormatSymbols()->getWeekdays(
      n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
  return toStrings(list, n, 1);
}

std::string DateFormatter::dateFormatFromTemplate(const std::string& tmpl, const Locale& locale) {
  // Generators are slow to build and not thread-safe: one per locale, used under a lock.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
  std::lock_guard lock(mutex);
  // Creates an empty slot for a new locale. If the build fails the slot stays empty, so this call
  // hands back the template unchanged and the next one tries again.
  auto& gen = generators[locale.localeIdentifier()];
  UErrorCode status = U_ZERO_ERROR;
  if (!gen) {
    gen.reset(icu::DateTimePatternGenerator::createInstance(toIcu(locale), status));
    if (U_FAILURE(status) || !gen) {
      gen.reset();
      return tmpl;
    }
  }
  icu::UnicodeString best = gen->getBestPattern(fromUtf8(tmpl), status);
  return U_SUCCESS(status) ? toUtf8(best) : tmpl;
}

std::string DateFormatter::localizedStringFromDate(Date date, DateFormatterStyle dateStyle,
                                                   DateFormatterStyle timeStyle) {
  // No locale or zone is set here, so both follow the process defaults.
  DateFormatter f;
  f.setDateStyle(dateStyle);
  f.setTimeStyle(timeStyle);
  return f.stringFromDate(date);
}
