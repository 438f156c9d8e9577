// The flat dark palette: a slate bar and tab bar, dark cells and light blue text, with the dark
// variants of the flat artwork. Always dark, whatever its name. Main thread only.
#pragma once
#include "theme/DefaultTheme.h"

class DarkTheme : public DefaultTheme {
 public:
  DarkTheme();
  std::string kind() const override { return "DarkTheme"; }
  bool isDark() const override { return true; }
};
