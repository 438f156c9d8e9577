/*
 * Answers questions about a locale by handing its identifier to ICU, and keeps one process-wide
 * current locale behind a mutex. The first read fills the current locale from the environment, and
 * it then stays until it is set or reset. A reset only empties it, so the next read consults the
 * environment again. Callers receive copies, so a later change does not alter a locale they
 * already hold.
 */
#include "platform/foundation/Locale.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/IcuBridge.h"
#include "platform/foundation/SharedInstances.h"

using icubridge::toIcu;
using icubridge::toUtf8;

namespace {
std::mutex gMutex;
std::optional<Locale> gCurrent;
std::once_flag gResetRegistered;

Locale processDefault() {
  const char* env = std::getenv("ZENTREL_LOCALE");
  std::string id = env ? env : "";
  // "de_DE.UTF-8" → "de_DE"
  if (auto dot = id.find_first_of(".@"); dot != std::string::npos) id.erase(dot);
  if (id.empty() || id == "C" || id == "POSIX") id = "en_US";
  return Locale(id);
}
}  // namespace

Locale::Locale() : identifier_("en_US") {}
Locale::Locale(std::string identifier) : identifier_(std::move(identifier)) {}

Locale Locale::currentLocale() {
  std::lock_guard lock(gMutex);
  if (!gCurrent) gCurrent = processDefault();
  return *gCurrent;
}

void Locale::setCurrentLocale(const Locale& locale) {
  // Runs on the first set only, and before gMutex is taken, so that lock is not held while
  // SharedInstances is called.
  std::call_once(gResetRegistered,
                 [] { SharedInstances::registerReset([] { resetCurrentLocale(); }); });
  std::lock_guard lock(gMutex);
  gCurrent = locale;
}

void Locale::resetCurrentLocale() {
  std::lock_guard lock(gMutex);
  gCurrent.reset();
}

std::string Locale::languageCode() const { return toIcu(*this).getLanguage(); }
std::string Locale::countryCode() const { return toIcu(*this).getCountry(); }

std::string Locale::decimalSeparator() const {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(toIcu(*this), status);
  if (U_FAILURE(status)) return ".";
  return toUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

std::string Locale::groupingSeparator() const {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(toIcu(*this), status);
  if (U_FAILURE(status)) return ",";
  return toUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
}

bool Locale::timeIs24HourFormat() const {
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, toIcu(*this)));
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
  if (!simple) return false;
  // ICU counts dates in milliseconds from the epoch, so the value below is 15:30 only in GMT; in
  // the host's own zone it could fall in the morning and carry the AM symbol.
  simple->setTimeZone(*icu::TimeZone::getGMT());
  // An afternoon time, so that a 12-hour clock must show its PM symbol.
  icu::UnicodeString text;
  simple->format(15.5 * 3600 * 1000, text);
  int32_t count = 0;
  const icu::UnicodeString* ampm = simple->getDateFormatSymbols()->getAmPmStrings(count);
  for (int32_t i = 0; i < count; ++i) {
    if (!ampm[i].isEmpty() && text.indexOf(ampm[i]) >= 0) return false;
  }
  return true;
}
