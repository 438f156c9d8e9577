// The base of the flat themes: the common defaults of the flat kind, with no cell margin.
// Main thread only.
#pragma once
#include "theme/ApplicationTheme.h"

class BaseTheme : public ApplicationTheme {
 public:
  BaseTheme();
  std::string kind() const override { return "BaseTheme"; }
};
