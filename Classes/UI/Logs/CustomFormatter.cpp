/*
 * Turns a percentage into text such as "12.3%", or nothing when below 5 or not finite.
 */
#include "Classes/UI/Logs/CustomFormatter.h"

#include <cmath>
#include <cstdio>

std::string CustomFormatter::stringFromNumber(double value) {
  if (!std::isfinite(value) || std::trunc(value) < 5) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f%%", value);
  return text;
}
