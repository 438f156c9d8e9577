// Formats numbers as text in a locale: decimal and percent styles with set fraction digits.
// Each formatter locks itself, so it may be shared between threads. Until set, the locale
// follows the current locale at each call.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Locale.h"

// None: no fraction digits, no grouping. Decimal: up to 3 fraction digits, grouping.
// Percent: times 100 with "%", no fraction digits.
enum class NumberFormatterStyle { None, Decimal, Percent };

class NumberFormatter {
 public:
  NumberFormatter();
  explicit NumberFormatter(NumberFormatterStyle style);
  ~NumberFormatter();
  NumberFormatter(const NumberFormatter&) = delete;
  NumberFormatter& operator=(const NumberFormatter&) = delete;

  NumberFormatterStyle numberStyle() const;
  void setNumberStyle(NumberFormatterStyle style);  // resets digits and grouping to the style's
  Locale locale() const;
  void setLocale(const Locale& locale);
  int minimumFractionDigits() const;
  void setMinimumFractionDigits(int digits);
  int maximumFractionDigits() const;
  void setMaximumFractionDigits(int digits);
  int minimumIntegerDigits() const;
  void setMinimumIntegerDigits(int digits);
  bool usesGroupingSeparator() const;
  void setUsesGroupingSeparator(bool uses);

  std::string decimalSeparator() const;
  std::string groupingSeparator() const;

  // Rounds half to even at the last shown digit.
  std::string stringFromNumber(double number) const;
  std::optional<double> numberFromString(const std::string& text) const;

  static std::string localizedStringFromNumber(double number, NumberFormatterStyle style);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
