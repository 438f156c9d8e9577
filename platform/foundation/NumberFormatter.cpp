/*
 * Wraps an ICU number format that is built lazily and cached. Setters record the wanted settings
 * in Impl and drop the cached format; current() rebuilds it on the next format or parse, and also
 * when the effective locale has changed since it was built. One mutex per formatter covers both
 * settings and cache, because even the const methods may rebuild the format.
 */
#include "platform/foundation/NumberFormatter.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

#include <mutex>

#include "platform/foundation/IcuBridge.h"

using icubridge::fromUtf8;
using icubridge::toIcu;
using icubridge::toUtf8;

struct NumberFormatter::Impl {
  mutable std::mutex mutex;
  NumberFormatterStyle style = NumberFormatterStyle::None;
  std::optional<Locale> locale;  // absent: the current locale at each call
  int minFraction = 0, maxFraction = 0, minInteger = 1;
  bool grouping = false;

  mutable std::unique_ptr<icu::NumberFormat> format;
  // Identifier of the locale `format` was requested for; it means something only while `format` is
  // set.
  mutable std::string builtFor;

  // Overwrites digits and grouping set earlier, so callers must choose the style first and adjust
  // afterwards. The locale is left alone.
  void applyStyleDefaults() {
    minFraction = 0;
    minInteger = 1;
    maxFraction = style == NumberFormatterStyle::Decimal ? 3 : 0;
    grouping = style != NumberFormatterStyle::None;
    format.reset();
  }

  Locale effectiveLocale() const { return locale ? *locale : Locale::currentLocale(); }

  // Call with the mutex held.
  icu::NumberFormat& current() const {
    Locale l = effectiveLocale();
    // The identifier is compared on each use because a formatter without its own locale must
    // notice a change of the current one.
    if (format && builtFor == l.localeIdentifier()) return *format;
    UErrorCode status = U_ZERO_ERROR;
    // None and Decimal share ICU's decimal format and differ only in the digit and grouping
    // settings applied below.
    UNumberFormatStyle s = style == NumberFormatterStyle::Percent ? UNUM_PERCENT : UNUM_DECIMAL;
    std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(toIcu(l), s, status));
    // Falls back to US conventions if ICU cannot build the format. `builtFor` still records the
    // requested locale, so the failed attempt is not repeated on each call.
    if (U_FAILURE(status) || !f) {
      status = U_ZERO_ERROR;
      f.reset(icu::NumberFormat::createInstance(icu::Locale::getUS(), s, status));
    }
    f->setMaximumFractionDigits(maxFraction);
    f->setMinimumFractionDigits(minFraction);
    f->setMinimumIntegerDigits(minInteger);
    f->setGroupingUsed(grouping);
    // The rounding mode is set on DecimalFormat, hence the cast. With no fraction digits, 2.5
    // gives "2" and 3.5 gives "4".
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(f.get())) {
      decimal->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    }
    format = std::move(f);
    builtFor = l.localeIdentifier();
    return *format;
  }
};

NumberFormatter::NumberFormatter() : impl_(std::make_unique<Impl>()) {
  impl_->applyStyleDefaults();
}
NumberFormatter::NumberFormatter(NumberFormatterStyle style) : NumberFormatter() {
  setNumberStyle(style);
}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
NumberFormatter::~NumberFormatter() = default;

NumberFormatterStyle NumberFormatter::numberStyle() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->style;
}
void NumberFormatter::setNumberStyle(NumberFormatterStyle style) {
  std::lock_guard lock(impl_->mutex);
  impl_->style = style;
  impl_->applyStyleDefaults();
}
Locale NumberFormatter::locale() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->effectiveLocale();
}
void NumberFormatter::setLocale(const Locale& locale) {
  std::lock_guard lock(impl_->mutex);
  impl_->locale = locale;
  impl_->format.reset();
}
int NumberFormatter::minimumFractionDigits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->minFraction;
}
void NumberFormatter::setMinimumFractionDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->minFraction = std::max(0, digits);
  // Keeps minimum <= maximum by letting the latest call win: a minimum of 5 over a maximum of 3
  // raises the maximum to 5.
  if (impl_->maxFraction < impl_->minFraction) impl_->maxFraction = impl_->minFraction;
  impl_->format.reset();
}
int NumberFormatter::maximumFractionDigits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->maxFraction;
}
void NumberFormatter::setMaximumFractionDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->maxFraction = std::max(0, digits);
  // The mirror case: a maximum of 0 pulls a minimum of 2 down to 0.
  if (impl_->minFraction > impl_->maxFraction) impl_->minFraction = impl_->maxFraction;
  impl_->format.reset();
}
int NumberFormatter::minimumIntegerDigits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->minInteger;
}
void NumberFormatter::setMinimumIntegerDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->minInteger = std::max(0, digits);
  impl_->format.reset();
}
bool NumberFormatter::usesGroupingSeparator() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->grouping;
}
void NumberFormatter::setUsesGroupingSeparator(bool uses) {
  std::lock_guard lock(impl_->mutex);
  impl_->grouping = uses;
  impl_->format.reset();
}

// Both separators go through the public locale(), which takes the mutex itself, so they must not
// be called with it held.
std::string NumberFormatter::decimalSeparator() const { return locale().decimalSeparator(); }
std::string NumberFormatter::groupingSeparator() const { return locale().groupingSeparator(); }

std::string NumberFormatter::stringFromNumber(double number) const {
  std::lock_guard lock(impl_->mutex);
  icu::UnicodeString out;
  impl_->current().format(number, out);
  return toUtf8(out);
}

std::optional<double> NumberFormatter::numberFromString(const std::string& text) const {
  std::lock_guard lock(impl_->mutex);
  icu::UnicodeString in = fromUtf8(text);
  if (in.isEmpty()) return std::nullopt;
  icu::Formattable result;
  icu::ParsePosition pos(0);
  impl_->current().parse(in, result, pos);
  // The whole text has to be consumed: "12abc" stops at index 2 of 5 and is refused rather than
  // read as 12.
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != in.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  double v = result.getDouble(status);
  if (U_FAILURE(status)) return std::nullopt;
  return v;
}

std::string NumberFormatter::localizedStringFromNumber(double number, NumberFormatterStyle style) {
  return NumberFormatter(style).stringFromNumber(number);
}
