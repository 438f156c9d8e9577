// The near-black palette: grey bars, near-black tables and white text on top of the flat dark
// palette, whose reminder-hour colours it keeps. Main thread only.
#pragma once
#include "theme/DarkTheme.h"

class ProductiveDarkTheme : public DarkTheme {
 public:
  ProductiveDarkTheme();
  std::string kind() const override { return "ProductiveDarkTheme"; }
};
