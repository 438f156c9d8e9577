// The flat light palette: a red bar with white titles on a light grey table, with the flat
// artwork. The other light flat themes and the black one are this palette with changes.
// Main thread only.
#pragma once
#include "theme/BaseTheme.h"

class DefaultTheme : public BaseTheme {
 public:
  DefaultTheme();
  std::string kind() const override { return "DefaultTheme"; }
};
