// Writes the percentage on a pie slice: nothing for a share under 5 %, otherwise one fraction
// digit and a percent sign ("12.3%"), so small slices stay readable. Stateless.
#pragma once
#include <string>

class CustomFormatter {
 public:
  static std::string stringFromNumber(double value);
};
