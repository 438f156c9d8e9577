// A locale by identifier ("en_US", "de_DE", "en_GB"): which conventions dates and numbers follow.
// Value type; safe on any thread. The current locale is process-wide and settable: it is
// "en_US" unless the ZENTREL_LOCALE variable names another, so results do not depend on the
// host's language settings.
#pragma once
#include <string>

class Locale {
 public:
  Locale();  // en_US
  explicit Locale(std::string identifier);
  static Locale localeWithLocaleIdentifier(const std::string& identifier) {
    return Locale(identifier);
  }

  static Locale currentLocale();
  static void setCurrentLocale(const Locale& locale);
  static void resetCurrentLocale();  // back to the process default
  // Fixed English conventions for machine-readable text (file names, wire formats).
  static Locale posixLocale() { return Locale("en_US_POSIX"); }

  const std::string& localeIdentifier() const { return identifier_; }
  std::string languageCode() const;  // "en"
  std::string countryCode() const;   // "US"; empty when none
  std::string decimalSeparator() const;
  std::string groupingSeparator() const;

  // Whether times in this locale read on a 24-hour clock: the short time style shows neither
  // the AM nor the PM symbol.
  bool timeIs24HourFormat() const;

  bool operator==(const Locale& other) const = default;

 private:
  std::string identifier_;
};
